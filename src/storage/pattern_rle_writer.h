// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <string>

#include "engine/board_state.h"
#include "engine/topology.h"

// The board's live cells as RLE: "#CXRLE Pos=X,Y Gen=G" with the top-left of
// the live cells' box and the generation, so that reading it back restores
// both; the header with that box and the rule in B/S notation on the bounded
// grid ":P96,96" or the torus ":T96,96", in whose frame, counted from the
// centre, Pos lies (cell (0, 0) is Pos=-48,-48), so Golly opens it on the
// same board; runs of b, o
// and $ in lines of at most 70 characters, ending in '!'. Only the value 1 is
// alive; rule codes outside 0..2 are written as the death they act as.
std::string WriteRlePattern(const TBoardState& board, TTopology topology);

inline constexpr std::size_t kRleLineLimit = 70;
