// SPDX-License-Identifier: GPL-3.0-or-later
#include "cli/fate_arguments.h"

#include <iostream>
#include <optional>

#include "cli/decimal_number.h"
#include "cli/file_format.h"
#include "options/command_error.h"

void TFateArguments::Add(CLI::App& command) {
    command.add_option("FILE", files, "Board files (.lfd) and patterns (.rle, .cells); - for standard input")
        ->required();
    command.add_option("--from", from, "Read every FILE as " + BoardFormatNames() + ", whatever its name")
        ->type_name("FORMAT");
    ruleOption = command.add_option("--rule", rule, "Use RULE instead of each file's rule (B3/S23, 23/3, Life)")
                     ->type_name("RULE");
    topology.Add(command);
    command
        .add_option("--max-gens", budget,
                    "Look for a repeat among generations 0 to G (default " + std::to_string(kDefaultBudget) + ")")
        ->type_name("G")
        ->check(CLI::Range(std::int64_t{0}, kMostBudget))
        ->transform(DecimalNumber());
    command.add_flag("--json", json, "One JSON object a line instead of text");
}

int TFateArguments::ForEachBoard(const std::function<void(const TBoardInput&)>& use) const {
    std::vector<TBoardFormat> formats;
    for (const std::string& file : files) formats.push_back(ResolveBoardFormat(file, from, "--from"));
    const std::optional<TRuleTable> rules =
        ruleOption->count() != 0 ? std::optional(ParseRuleOption(rule)) : std::nullopt;
    const std::string* ruleText = rules ? &rule : nullptr;
    topology.Resolve(ruleText); // a contradiction is a usage error before any reading
    int status = kExitSuccess;
    for (std::size_t i = 0; i < files.size(); ++i) {
        try {
            TBoardInput input = ReadBoardInput(files[i], formats[i], rules);
            input.game->topology = topology.Resolve(ruleText, input.report.topology);
            use(input);
        } catch (const TCommandError& error) {
            std::cerr << "zoltemia-cli: " << error.what() << "\n";
            status = error.Status();
        }
    }
    return status;
}
