// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "engine/board_state.h"
#include "engine/fate.h"
#include "engine/object_separation.h"

// Objects of one name and wall mark, counted: what a list of a board's
// objects shows a line each.
struct TObjectKind {
    std::string name;
    bool heldByWall = false;
    std::int32_t count = 0;
    std::int64_t period = 1;
    std::int32_t minPopulation = 0; // over the phases
    std::int32_t maxPopulation = 0;
    TCellRect firstBox; // of the first one, column by column
};

// Most common first, then by name, free objects before held ones.
std::vector<TObjectKind> CountObjectKinds(const std::vector<TLifeObject>& objects);

// The object is one of those counted as `kind`: same name, same wall mark.
bool IsOfKind(const TLifeObject& object, const TObjectKind& kind);

// The objects of a board that has reached its cycle under `rules`, `fate`
// known: none before the fate is known, zero once the board has died.
std::vector<TLifeObject> ObjectsOfFate(const TCellGrid& cells, const TRuleTable& rules, const TFate& fate);
