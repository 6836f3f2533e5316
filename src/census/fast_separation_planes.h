// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <cstdint>

#include "engine/board_state.h"
#include "engine/packed_board.h"

// Bit planes as the census's fast object separation reads them: live cells
// column by column, as SeparateObjects lists an object's cells.

// Calls `cell(x, y)` for every live cell, column by column.
template <typename F> void EachLive(const TBitPlanes& plane, F cell) {
    for (std::int32_t x = 0; x < kBoardSide; ++x) {
        for (std::size_t k = 0; k < kWordsPerColumn; ++k) {
            std::uint32_t word = plane.word[k][static_cast<std::size_t>(x) + 1];
            while (word != 0) {
                cell(x, static_cast<std::int32_t>(k * kWordBits) + __builtin_ctz(word));
                word &= word - 1;
            }
        }
    }
}

// Whether every cell of the board is live.
bool PlaneFull(const TBitPlanes& plane);
// Whether the live cells' box is wider or taller than a coded object's.
bool PlaneOversize(const TBitPlanes& live);
