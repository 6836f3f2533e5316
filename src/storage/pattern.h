// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <bitset>
#include <cstdint>
#include <optional>
#include <string>

#include "engine/board_state.h"

// A pattern as an RLE or plaintext file gives it: the live cells of its box,
// which the board must be able to hold, and what the file says about rule,
// position and generation. A plain value; nothing is allocated per cell.

// A position the file asks for; it may lie anywhere, on the board or not.
struct TPatternPosition {
    std::int64_t x = 0;
    std::int64_t y = 0;
};

struct TPattern {
    // The box: as the file declares it (RLE header, plaintext rows and longest
    // row), grown where live cells lie outside it. At most 96 x 96.
    std::int32_t width = 0;
    std::int32_t height = 0;
    // Cell (x, y) of the box, x the column, at CellIndex(x, y) like a board.
    std::bitset<kCellCount> cells;
    // The rule as written, or empty when the file names none (then B3/S23).
    std::string rule;
    std::int32_t ruleLine = 0; // where it is written, for messages
    // #CXRLE Pos: where the box's top-left belongs on the board.
    std::optional<TPatternPosition> position;
    // #CXRLE Gen.
    std::int32_t generation = 0;

    bool IsAlive(std::int32_t x, std::int32_t y) const { return cells.test(CellIndex(x, y)); }
    void SetAlive(std::int32_t x, std::int32_t y) { cells.set(CellIndex(x, y)); }
};
