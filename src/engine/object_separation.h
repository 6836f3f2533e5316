// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "engine/apgcode.h"
#include "engine/board_state.h"
#include "engine/cell_rect.h"
#include "engine/fate_analysis.h"
#include "engine/packed_board.h"
#include "engine/topology.h"

// What a board on its cycle is made of: its live cells split into objects
// that each, run alone, go through exactly the phases they have on the board.

struct TLifeObject {
    std::string name;        // apgcode, or ov_s<population> / ov_p<period>
    std::int64_t period = 1; // least, alone; divides the board's period
    // Live cells phase by phase, the first the board's own phase.
    std::vector<std::int32_t> populations;
    TCellRect box;                 // around its cells in every phase
    std::vector<TCellPoint> cells; // in the board's phase, column by column
    // Its run alone on an open plane differs from its run on the board: the
    // dead cells beyond the edge hold it in shape.
    bool heldByWall = false;
};

// Past this period a cycle is not taken apart: its live cells are one object
// named ov_p<period> (ov_s<population> if a still life). Separating costs
// about period x clusters packed steps.
inline constexpr std::int64_t kMostSeparatedPeriod = 1000;
// Nor is a cycle with more live cells than this in the state given (as many
// as the largest object named, 40 x 40): a board this full of debris that
// interacts would cost a long merging, and is one ov_ object.
inline constexpr std::int32_t kMostSeparatedPopulation = kMostCodedSide * kMostCodedSide;

// Each cluster is checked by stepping it alone over the cycle, and clusters
// that interact are merged a few at a time, each merge checked again and
// costing a look at every cluster. Once the checks and looks have cost more
// than this many generations stepped, every cluster is merged at once: the
// whole cycle is one object, as a board full of interacting debris ends
// anyway (then ov_ by its size). So a cycle whose clusters times its period
// exceed it is one object.
inline constexpr std::int64_t kMostSeparatingSteps = 4096;

// The objects of `onCycle`, a state on a cycle of `period` generations (its
// fate's P) under `rules`, ordered by their first cell column by column.
// Starting from clusters of live cells that touch in some phase, a cluster
// that does not run alone as it runs on the board is merged with its nearest
// neighbours until every one does. Allocates per call, never per generation.
std::vector<TLifeObject> SeparateObjects(const TPackedBoard& onCycle, const TRuleTable& rules, std::int64_t period);

// A board's fate, and its objects once it has one: none for None, zero for
// an empty cycle. On the torus the fate is the torus's and the objects are
// not separated (none): an object there may wrap round an edge, and the wall
// is what objects are told apart from.
struct TObjectSurvey {
    TFateAnalysis analysis;
    std::vector<TLifeObject> objects;
};

TObjectSurvey SurveyObjects(const TPackedBoard& start, const TRuleTable& rules, std::int64_t budget,
                            TTopology topology);
