// SPDX-License-Identifier: GPL-3.0-or-later
#include "engine/live_cells.h"

#include <algorithm>

// Scans the whole grid for each question asked of it: the smallest box around the live cells, how
// many there are, and how many cells hold neither 0 nor 1.
TLiveBounds LiveBounds(const TCellGrid& cells) {
    std::int32_t left = kBoardSide;
    std::int32_t top = kBoardSide;
    std::int32_t right = -1;
    std::int32_t bottom = -1;
    for (std::int32_t x = 0; x < kBoardSide; ++x) {
        for (std::int32_t y = 0; y < kBoardSide; ++y) {
            if (IsAlive(cells[CellIndex(x, y)])) {
                left = std::min(left, x);
                right = std::max(right, x);
                top = std::min(top, y);
                bottom = std::max(bottom, y);
            }
        }
    }
    // `right` is still -1 when no live cell was met; the subtraction below would then give a
    // negative width.
    if (right < 0) {
        return TLiveBounds{};
    }
    // Both edges belong to the box, hence the + 1: live columns 3 to 5 give a width of 5 - 3 + 1 =
    // 3.
    return TLiveBounds{false, left, top, right - left + 1, bottom - top + 1};
}

std::int32_t CountLive(const TCellGrid& cells) {
    return static_cast<std::int32_t>(std::count_if(cells.begin(), cells.end(), IsAlive));
}

std::int32_t CountForeignValues(const TCellGrid& cells) {
    return static_cast<std::int32_t>(std::count_if(
        cells.begin(), cells.end(), [](std::int32_t value) { return value != cellDead && value != cellAlive; }));
}
