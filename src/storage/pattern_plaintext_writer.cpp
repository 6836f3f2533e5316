// SPDX-License-Identifier: GPL-3.0-or-later
#include "storage/pattern_plaintext_writer.h"

#include <cstdint>

#include "engine/live_cells.h"

std::string WritePlaintextPattern(const TBoardState& board) {
    const TLiveBounds box = LiveBounds(board.cells);
    if (box.empty) {
        return ".\n";
    }
    std::string out;
    out.reserve(static_cast<std::size_t>((box.width + 1) * box.height));
    for (std::int32_t y = box.top; y < box.top + box.height; ++y) {
        for (std::int32_t x = box.left; x < box.left + box.width; ++x) {
            out += IsAlive(board.cells[CellIndex(x, y)]) ? 'O' : '.';
        }
        out += '\n';
    }
    return out;
}
