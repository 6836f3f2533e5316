// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <cstdint>

#include "engine/board_state.h"

// What a grid holds, as the generation step and the picture see it: only the
// value 1 is alive.

// The smallest box around the live cells; `empty` when there are none.
struct TLiveBounds {
    bool empty = true;
    std::int32_t left = 0;
    std::int32_t top = 0;
    std::int32_t width = 0;
    std::int32_t height = 0;
};

TLiveBounds LiveBounds(const TCellGrid& cells);

// Cells whose value is exactly 1.
std::int32_t CountLive(const TCellGrid& cells);

// Cells holding neither 0 nor 1 (only a board file can bring them); they act
// as dead.
std::int32_t CountForeignValues(const TCellGrid& cells);
