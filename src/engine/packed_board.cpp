// SPDX-License-Identifier: GPL-3.0-or-later
#include "engine/packed_board.h"

#include <bit>
#include <cstring>

TPackedBoard PackBoard(const TCellGrid& cells) {
    TPackedBoard board{};
    for (std::int32_t x = 0; x < kBoardSide; ++x) {
        for (std::int32_t y = 0; y < kBoardSide; ++y) {
            const std::int32_t value = cells[CellIndex(x, y)];
            if (value == cellDead) continue;
            SetBit(IsAlive(value) ? board.live : board.other, x, y);
            (IsAlive(value) ? board.anyLive : board.anyOther) = true;
        }
    }
    return board;
}

void UnpackBoard(const TPackedBoard& board, const TCellGrid& start, TCellGrid& cells) {
    for (std::int32_t x = 0; x < kBoardSide; ++x) {
        for (std::int32_t y = 0; y < kBoardSide; ++y) {
            const std::size_t at = CellIndex(x, y);
            if (IsSet(board.live, x, y)) {
                cells[at] = cellAlive;
            } else if (IsSet(board.other, x, y)) {
                cells[at] = start[at];
            } else {
                cells[at] = cellDead;
            }
        }
    }
}

std::int32_t PackedPopulation(const TPackedBoard& board) {
    if (!board.anyLive) return 0;
    std::int32_t population = 0;
    for (const auto& plane : board.live.word)
        for (const std::uint32_t word : plane) population += std::popcount(word);
    return population;
}

bool SameState(const TPackedBoard& a, const TPackedBoard& b) {
    if (a.anyLive != b.anyLive || a.anyOther != b.anyOther) return false;
    if (std::memcmp(&a.live, &b.live, sizeof a.live) != 0) return false;
    return !a.anyOther || std::memcmp(&a.other, &b.other, sizeof a.other) == 0;
}
