// SPDX-License-Identifier: GPL-3.0-or-later
#include "cli/analyse_command.h"

#include <iostream>
#include <optional>
#include <sstream>

#include "cli/board_input.h"
#include "options/command_error.h"
#include "cli/command.h"
#include "cli/decimal_number.h"
#include "cli/file_format.h"
#include "engine/fate_analysis.h"
#include "engine/packed_board.h"
#include "runtime/json_text.h"

namespace {

std::string Json(const std::string& name, const TFateAnalysis& analysis) {
    const bool none = analysis.fate.kind == TFateKind::None;
    std::ostringstream line;
    line << "{\"file\":" << JsonString(name) << ",\"fate\":\"" << FateName(analysis.fate.kind) << "\"";
    if (none) {
        line << ",\"transient\":null,\"period\":null";
    } else {
        line << ",\"transient\":" << analysis.fate.transient << ",\"period\":" << analysis.fate.period;
    }
    line << ",\"population\":" << analysis.population << ",\"min_population\":" << analysis.minPopulation
         << ",\"max_population\":" << analysis.maxPopulation << ",\"generations\":" << analysis.generations << "}";
    return line.str();
}

std::string Text(const std::string& name, const TFateAnalysis& analysis) {
    const TFate& fate = analysis.fate;
    std::ostringstream line;
    line << name << ": ";
    if (fate.kind == TFateKind::None) {
        line << "no repeat within " << analysis.generations << " generations, population " << analysis.population;
    } else {
        line << FateName(fate.kind) << ", T " << fate.transient << ", P " << fate.period << ", population "
             << analysis.population << " at T";
    }
    line << ", least " << analysis.minPopulation << ", most " << analysis.maxPopulation << ", " << analysis.generations
         << " generations examined";
    return line.str();
}

} // namespace

void TAnalyseCommand::Add(CLI::App& tool) {
    command = AddCommand(tool, "analyse",
                         "Tell where each board ends up: dies, still, oscillates, or no repeat within G generations");
    command->add_option("FILE", files, "Board files (.lfd) and patterns (.rle, .cells); - for standard input")
        ->required();
    command->add_option("--from", from, "Read every FILE as " + BoardFormatNames() + ", whatever its name")
        ->type_name("FORMAT");
    ruleOption = command->add_option("--rule", rule, "Use RULE instead of each file's rule (B3/S23, 23/3, Life)")
                     ->type_name("RULE");
    command
        ->add_option("--max-gens", budget,
                     "Look for a repeat among generations 0 to G (default " + std::to_string(kDefaultBudget) + ")")
        ->type_name("G")
        ->check(CLI::Range(std::int64_t{0}, kMostBudget))
        ->transform(DecimalNumber());
    command->add_flag("--json", json, "One JSON object a line instead of text");
}

int TAnalyseCommand::Run() const {
    std::vector<TBoardFormat> formats;
    for (const std::string& file : files) formats.push_back(ResolveBoardFormat(file, from, "--from"));
    const std::optional<TRuleTable> rules =
        ruleOption->count() != 0 ? std::optional(ParseRuleOption(rule)) : std::nullopt;
    int status = kExitSuccess;
    for (std::size_t i = 0; i < files.size(); ++i) {
        try {
            const TBoardInput input = ReadBoardInput(files[i], formats[i], rules);
            const TFateAnalysis analysis = AnalyseFate(PackBoard(input.board->cells), input.board->rules, budget);
            std::cout << (json ? Json(input.name, analysis) : Text(input.name, analysis)) << std::endl;
        } catch (const TCommandError& error) {
            std::cerr << "zoltemia-cli: " << error.what() << "\n";
            status = error.Status();
        }
    }
    return status;
}
