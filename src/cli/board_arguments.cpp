// SPDX-License-Identifier: GPL-3.0-or-later
#include "cli/board_arguments.h"

#include "cli/file_format.h"

void TBoardArguments::AddInput(CLI::App& command, const std::string& what) {
    command.add_option("IN", in, what + "; - for standard input")->required();
    command.add_option("--from", from, "Read IN as " + BoardFormatNames() + ", whatever its name")->type_name("FORMAT");
    ruleOption = command.add_option("--rule", rule, "Use RULE instead of the file's rule (B3/S23, 23/3, Life)")
                     ->type_name("RULE");
    topology.Add(command);
}

void TBoardArguments::AddOutputFormat(CLI::App& command, const std::string& formats) {
    command.add_option("--to", to, "Write as " + formats + ", whatever the name")->type_name("FORMAT");
}

std::optional<TRuleTable> TBoardArguments::Rule() const {
    if (ruleOption == nullptr || ruleOption->count() == 0) return std::nullopt;
    return ParseRuleOption(rule);
}

TBoardInput TBoardArguments::Read() const {
    const std::string* ruleText = ruleOption != nullptr && ruleOption->count() != 0 ? &rule : nullptr;
    topology.Resolve(ruleText); // a contradiction is a usage error before any reading
    TBoardInput input = ReadBoardInput(in, ResolveBoardFormat(in, from, "--from"), Rule());
    input.game->topology = topology.Resolve(ruleText, input.report.topology);
    return input;
}
