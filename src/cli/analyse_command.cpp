// SPDX-License-Identifier: GPL-3.0-or-later
#include "cli/analyse_command.h"

#include <iostream>
#include <sstream>

#include "cli/command.h"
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
    arguments.Add(*command);
}

int TAnalyseCommand::Run() const {
    return arguments.ForEachBoard([this](const TBoardInput& input) {
        const TFateAnalysis analysis = AnalyseFate(PackBoard(input.game->board.cells), input.game->board.rules,
                                                   arguments.budget, input.game->topology);
        std::cout << (arguments.json ? Json(input.name, analysis) : Text(input.name, analysis)) << std::endl;
    });
}
