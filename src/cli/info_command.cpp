// SPDX-License-Identifier: GPL-3.0-or-later
#include "cli/info_command.h"

#include <iostream>

#include "cli/board_input.h"
#include "options/command_error.h"
#include "cli/command.h"
#include "cli/file_format.h"
#include "engine/live_cells.h"
#include "engine/rule_notation.h"

namespace {

std::string RuleText(const TRuleTable& rules) {
    if (HasOnlyKnownCodes(rules)) return FormatRule(rules);
    return "codes " + StoredRuleCodes(rules) + " (codes other than 0, 1 and 2 act as death: " + FormatRule(rules) + ")";
}

std::string Box(std::int32_t width, std::int32_t height, std::int32_t left, std::int32_t top) {
    return std::to_string(width) + " x " + std::to_string(height) + " at (" + std::to_string(left) + ", " +
           std::to_string(top) + ")";
}

void Describe(const TBoardInput& input, std::ostream& out) {
    const TBoardState& board = input.game->board;
    const std::int32_t population = CountLive(board.cells);
    const bool record = !BoardFormatRow(input.format).pattern; // a whole board, not a pattern placed
    out << input.name << ": " << BoardFormatRow(input.format).description << "\n";
    out << "  generation: " << board.generation << "\n";
    out << "  population: " << population;
    if (record && input.report.storedPopulation != population) {
        out << " (the file says " << input.report.storedPopulation << ")";
    }
    out << "\n  rule: " << RuleText(board.rules) << "\n";
    out << "  topology: " << TopologyName(input.report.topology) << "\n";
    const TLiveBounds live = LiveBounds(board.cells);
    out << "  live cells: " << (live.empty ? "none" : Box(live.width, live.height, live.left, live.top)) << "\n";
    if (record) {
        out << "  cells with other values than 0 and 1: " << CountForeignValues(board.cells) << "\n";
    } else {
        const TLoadReport& report = input.report;
        out << "  pattern box: " << Box(report.boxWidth, report.boxHeight, report.placement.left, report.placement.top)
            << "\n";
    }
}

} // namespace

void TInfoCommand::Add(CLI::App& tool) {
    command =
        AddCommand(tool, "info", "Tell the format, generation, population, rule, topology and live cells of each file");
    command->add_option("FILE", files, "Board files (.lfd) and patterns (.rle, .cells); - for standard input")
        ->required();
    command->add_option("--from", from, "Read every FILE as " + BoardFormatNames() + ", whatever its name")
        ->type_name("FORMAT");
}

int TInfoCommand::Run() const {
    std::vector<TBoardFormat> formats;
    for (const std::string& file : files) formats.push_back(ResolveBoardFormat(file, from, "--from"));

    int status = kExitSuccess;
    for (std::size_t i = 0; i < files.size(); ++i) {
        try {
            Describe(ReadBoardInput(files[i], formats[i], std::nullopt), std::cout);
        } catch (const TCommandError& error) {
            std::cerr << "zoltemia-cli: " << error.what() << "\n";
            status = error.Status();
        }
    }
    return status;
}
