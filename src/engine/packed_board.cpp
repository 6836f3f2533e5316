// SPDX-License-Identifier: GPL-3.0-or-later
#include "engine/packed_board.h"

#include <cstring>

// PackBoard, UnpackBoard, StepPacked, PackedPopulation and PackedDigest are in packed_step.cpp, per
// instruction set.

bool SameStateInFull(const TPackedBoard& a, const TPackedBoard& b) {
    if (a.anyLive != b.anyLive || a.anyOther != b.anyOther) return false;
    if (std::memcmp(&a.live, &b.live, sizeof a.live) != 0) return false;
    return !a.anyOther || std::memcmp(&a.other, &b.other, sizeof a.other) == 0;
}
