// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <cstdint>

#include "engine/board_state.h"
#include "storage/pattern.h"

// Where a pattern goes on the board, and putting it there.

struct TPlacement {
    std::int32_t left = 0;
    std::int32_t top = 0;
};

// The box's top-left: the file's #CXRLE Pos if the whole box fits there,
// otherwise the box centred, ((96 - width) / 2, (96 - height) / 2). A rule
// ending in :P96,96 names Golly's bounded grid, which is the board counted
// from its centre: there Pos (-48, -48) is cell (0, 0), and Golly's centring,
// (48 - width / 2, 48 - height / 2), puts odd sizes one cell further right
// and down.
TPlacement PatternPlacement(const TPattern& pattern);

// The file asks for a place (#CXRLE Pos) where the whole box does not fit, so
// PatternPlacement centres it instead.
bool PatternPositionIgnored(const TPattern& pattern);

// Makes `board` a new game holding the pattern at PatternPlacement: its live
// cells alive and every other cell dead, the file's generation, `rules`,
// prevCells all dead and the population counted.
void PlacePattern(const TPattern& pattern, const TRuleTable& rules, TBoardState& board);

// Sets the pattern's live cells alive with the box's top-left at (left, top),
// leaving out those that fall off the board. No other cell and nothing else
// changes, but the population, which is recounted.
void StampPattern(const TPattern& pattern, std::int32_t left, std::int32_t top, TBoardState& board);
