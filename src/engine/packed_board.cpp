// SPDX-License-Identifier: GPL-3.0-or-later
#include "engine/packed_board.h"

#include <bit>
#include <cstring>

// PackBoard, UnpackBoard, StepPacked and PackedDigest are in packed_step.cpp, per instruction set.

std::int32_t PackedPopulation(const TPackedBoard& board) {
    if (!board.anyLive) return 0;
    std::int32_t population = 0;
    for (const auto& plane : board.live.word)
        for (const std::uint32_t word : plane) population += std::popcount(word);
    return population;
}

bool SameStateInFull(const TPackedBoard& a, const TPackedBoard& b) {
    if (a.anyLive != b.anyLive || a.anyOther != b.anyOther) return false;
    if (std::memcmp(&a.live, &b.live, sizeof a.live) != 0) return false;
    return !a.anyOther || std::memcmp(&a.other, &b.other, sizeof a.other) == 0;
}
