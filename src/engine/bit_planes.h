// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>

#include "engine/board_state.h"

// Cells packed one bit each for the bit-parallel step. A column's 96 cells are
// three 32-bit words, row 32k + r being bit r of word k. Plane k holds word k of
// every column side by side, so one vector covers the same rows of many
// neighbouring columns and its lanes never need to talk to each other.
inline constexpr std::size_t kWordBits = 32;
inline constexpr std::size_t kWordsPerColumn = static_cast<std::size_t>(kBoardSide) / kWordBits;
static_assert(kWordsPerColumn * kWordBits == static_cast<std::size_t>(kBoardSide));

// Room for a dead column on either side of the board and for a whole vector
// (up to 16 lanes) read from the last column on.
inline constexpr std::size_t kPlaneWidth = 128;

struct alignas(64) TBitPlanes {
    std::array<std::array<std::uint32_t, kPlaneWidth>, kWordsPerColumn> word;
};

// The working space of one step, on the stack.
struct TStepPlanes {
    // Live cells; column x at index x + 1, the dead border columns at 0 and 97.
    TBitPlanes live;
    // Per column, a two-bit count of the cell and its upper and lower neighbour
    // (sum) and of the upper and lower neighbour alone (pair), bit-sliced.
    TBitPlanes sumLow, sumHigh, pairLow, pairHigh;
    // The rule's outcome; column x at index x. A cell in neither dies.
    TBitPlanes birth, keep;
};
