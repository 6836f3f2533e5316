// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "engine/board_state.h"
#include "engine/topology.h"
#include "storage/board_formats.h"

// Writing a board in any format, with what the format could not hold, so that
// nothing is lost without a word. Every front end words the losses itself.

enum class TBoardLossCode {
    OddRuleCodes,  // rule codes other than 0, 1 and 2, written as the death they act as
    OddCellValues, // `count` cells holding values other than 0 and 1, written as dead
    Rule,          // the rule is left out; reading back gives B3/S23
    Generation,    // the generation is left out
    Position,      // the live cells are off the centre, where reading back puts them
    Topology,      // the torus is left out; reading back gives walls
};

struct TBoardLoss {
    TBoardLossCode code;
    std::int32_t count = 0;
};

struct TWrittenBoard {
    std::string bytes;
    std::vector<TBoardLoss> losses; // in the order of TBoardLossCode
};

TWrittenBoard WriteBoard(const TBoardState& board, TBoardFormat format, TTopology topology);
