// SPDX-License-Identifier: GPL-3.0-or-later
#include "cli/soup_command.h"

#include "census/soup.h"
#include "cli/board_input.h"
#include "cli/board_output.h"
#include "options/command_error.h"
#include "cli/command.h"
#include "cli/decimal_number.h"
#include "cli/file_format.h"
#include "cli/warnings.h"
#include "english/warning_text.h"

void TSoupCommand::Add(CLI::App& tool) {
    command = AddCommand(tool, "soup", "Write soup I of root R, a census's starting board, in any format");
    command
        ->add_option("--root", root, std::string("The root of the soup's seed R:I (default ") + kDefaultSoupRoot + ")")
        ->type_name("R");
    command->add_option("--index", index, "The soup's index I")
        ->required()
        ->type_name("I")
        ->check(CLI::Range(std::int64_t{0}, kMostSoupIndex))
        ->transform(DecimalNumber());
    ruleOption = command->add_option("--rule", rule, "The board's rule (default B3/S23)")->type_name("RULE");
    topology.Add(*command);
    command->add_option("-o,--output", out, "Where to write the board (.lfd, .rle, .cells); - for standard output")
        ->required();
    command->add_option("--to", to, "Write as " + BoardFormatNames() + ", whatever the name")->type_name("FORMAT");
}

int TSoupCommand::Run() const {
    CheckSoupRoot(root);
    const TBoardFormat format = ResolveBoardFormat(out, to, "--to");
    const TRuleTable rules = ruleOption->count() != 0 ? ParseRuleOption(rule) : kDefaultRules;
    const auto board = MakeSoup(root, index, rules);
    const TWrittenBoard written =
        WriteBoard(*board, format, topology.Resolve(ruleOption->count() != 0 ? &rule : nullptr));
    WriteOutput(out, written.bytes);
    WarnAbout(LossWarnings(*board, written.losses), out);
    return kExitSuccess;
}
