// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <cstdint>

#include "engine/bit_planes.h"
#include "engine/board_state.h"
#include "engine/rule_actions.h"
#include "engine/topology.h"

// A board's cells kept one bit each between generations, for runs that never
// show every generation. A cell holding a value other than 0 and 1 acts dead;
// under a keep count it stays what it was, otherwise it becomes 0 or 1 for
// good. So such a cell's value never changes while it lasts, and one bit for
// "it still holds its value from the start" makes the state exact.
struct TPackedBoard {
    // Column x at index x + 1, as in TStepPlanes::live; every other word is 0.
    TBitPlanes live;
    // Cells still holding their start value other than 0 and 1, same layout.
    TBitPlanes other;
    bool anyLive = false;  // exactly: some bit of live is set
    bool anyOther = false; // exactly: some bit of other is set
};

// Cell (x, y) of a plane laid out as TPackedBoard's.
inline std::uint32_t& PlaneWord(TBitPlanes& plane, std::int32_t x, std::int32_t y) {
    return plane.word[static_cast<std::size_t>(y) / kWordBits][static_cast<std::size_t>(x) + 1];
}
inline bool IsSet(const TBitPlanes& plane, std::int32_t x, std::int32_t y) {
    return (plane.word[static_cast<std::size_t>(y) / kWordBits][static_cast<std::size_t>(x) + 1] >>
                (static_cast<std::uint32_t>(y) % kWordBits) &
            1U) != 0;
}
inline void SetBit(TBitPlanes& plane, std::int32_t x, std::int32_t y) {
    PlaneWord(plane, x, y) |= 1U << (static_cast<std::uint32_t>(y) % kWordBits);
}

TPackedBoard PackBoard(const TCellGrid& cells);

// The cells of `board`: 1 for live, the start value (from `start`, the grid
// it was packed from) where it lasts, 0 elsewhere.
void UnpackBoard(const TPackedBoard& board, const TCellGrid& start, TCellGrid& cells);

// One generation under `actions` on `topology`, bit for bit what
// StepGeneration does to the cells. Allocates nothing; an empty board without
// birth on 0 costs next to nothing.
void StepPacked(TPackedBoard& board, const TRuleActions& actions, TTopology topology);

// Cells with value 1.
std::int32_t PackedPopulation(const TPackedBoard& board);

// A 64-bit digest of the state: equal states give equal digests, so unequal
// digests prove the states differ.
std::uint64_t PackedDigest(const TPackedBoard& board);

// Every cell 0.
inline bool IsEmpty(const TPackedBoard& board) { return !board.anyLive && !board.anyOther; }

bool SameStateInFull(const TPackedBoard& a, const TPackedBoard& b);

// Inline for the cycle check of every generation: boards that differ mostly
// do so in their first column already.
inline bool SameState(const TPackedBoard& a, const TPackedBoard& b) {
    return a.live.word[0][1] == b.live.word[0][1] && SameStateInFull(a, b);
}
