// SPDX-License-Identifier: GPL-3.0-or-later
#include "cli/identify_command.h"

#include <iostream>
#include <sstream>

#include "cli/command.h"
#include "engine/object_kinds.h"
#include "engine/object_separation.h"
#include "engine/packed_board.h"
#include "runtime/json_text.h"

namespace {

std::string JsonOfKind(const TObjectKind& kind) {
    std::ostringstream item;
    const TCellRect& box = kind.firstBox;
    item << "{\"name\":" << JsonString(kind.name) << ",\"count\":" << kind.count << ",\"period\":" << kind.period
         << ",\"min_population\":" << kind.minPopulation << ",\"max_population\":" << kind.maxPopulation
         << ",\"held_by_wall\":" << (kind.heldByWall ? "true" : "false") << ",\"first\":{\"left\":" << box.left
         << ",\"top\":" << box.top << ",\"width\":" << box.width << ",\"height\":" << box.height << "}}";
    return item.str();
}

std::string Json(const std::string& name, const TObjectSurvey& survey, TTopology topology) {
    const TFate& fate = survey.analysis.fate;
    std::ostringstream line;
    line << "{\"file\":" << JsonString(name) << ",\"fate\":\"" << FateName(fate.kind) << "\"";
    if (fate.kind == TFateKind::None) {
        line << ",\"transient\":null,\"period\":null,\"objects\":null,\"kinds\":[]";
    } else if (topology == TTopology::Torus) {
        line << ",\"transient\":" << fate.transient << ",\"period\":" << fate.period
             << ",\"objects\":null,\"kinds\":[]";
    } else {
        line << ",\"transient\":" << fate.transient << ",\"period\":" << fate.period
             << ",\"objects\":" << survey.objects.size() << ",\"kinds\":[";
        const char* separator = "";
        for (const TObjectKind& kind : CountObjectKinds(survey.objects)) {
            line << separator << JsonOfKind(kind);
            separator = ",";
        }
        line << "]";
    }
    line << ",\"generations\":" << survey.analysis.generations << "}";
    return line.str();
}

std::string TextOfKind(const TObjectKind& kind) {
    std::ostringstream line;
    line << "  " << kind.name << " x" << kind.count << ", period " << kind.period << ", population "
         << kind.minPopulation;
    if (kind.maxPopulation != kind.minPopulation) line << "-" << kind.maxPopulation;
    line << ", first at (" << kind.firstBox.left << ", " << kind.firstBox.top << ") " << kind.firstBox.width << " x "
         << kind.firstBox.height;
    if (kind.heldByWall) line << ", held by the wall";
    return line.str();
}

std::string Text(const std::string& name, const TObjectSurvey& survey, TTopology topology) {
    const TFate& fate = survey.analysis.fate;
    std::ostringstream text;
    text << name << ": ";
    if (fate.kind == TFateKind::None) {
        text << "no repeat within " << survey.analysis.generations << " generations, so no objects";
        return text.str();
    }
    text << FateName(fate.kind) << ", T " << fate.transient << ", P " << fate.period << ", ";
    // An object may wrap round the torus, and none is held by a wall: objects
    // are told apart on the walled board only.
    if (topology == TTopology::Torus) {
        text << "objects are not separated on the torus";
        return text.str();
    }
    text << survey.objects.size() << (survey.objects.size() == 1 ? " object" : " objects");
    for (const TObjectKind& kind : CountObjectKinds(survey.objects)) text << "\n" << TextOfKind(kind);
    return text.str();
}

} // namespace

void TIdentifyCommand::Add(CLI::App& tool) {
    command = AddCommand(tool, "identify",
                         "Tell what each board's cycle is made of: its still lifes and oscillators by apgcode");
    arguments.Add(*command);
}

int TIdentifyCommand::Run() const {
    return arguments.ForEachBoard([this](const TBoardInput& input) {
        const TObjectSurvey survey = SurveyObjects(PackBoard(input.game->board.cells), input.game->board.rules,
                                                   arguments.budget, input.game->topology);
        std::cout << (arguments.json ? Json(input.name, survey, input.game->topology)
                                     : Text(input.name, survey, input.game->topology))
                  << std::endl;
    });
}
