// SPDX-License-Identifier: GPL-3.0-or-later
#include "reference_step.h"

#include <array>
#include <cstdint>

namespace {

// The board with a dead border one cell wide, so that every cell has eight
// neighbours to look at: cells outside the board count as dead, nothing wraps.
constexpr std::int32_t kPadded = kBoardSide + 2;
using TPaddedCounts = std::array<std::uint8_t, static_cast<std::size_t>(kPadded* kPadded)>;

constexpr std::size_t PaddedIndex(std::int32_t x, std::int32_t y) {
    return static_cast<std::size_t>((x + 1) * kPadded + (y + 1));
}

// Birth makes the cell live, keep leaves it as it was, anything else kills it.
void ApplyRule(const TRuleTable& rules, std::int32_t neighbours, std::int32_t& cell) {
    const std::int32_t code = rules[static_cast<std::size_t>(neighbours)];
    if (code == ruleBirth) {
        cell = cellAlive;
    } else if (code != ruleKeep) {
        cell = cellDead;
    }
}

} // namespace

void ReferenceStep(TBoardState& board, const TRuleTable& rules) {
    // prevCells is both the source of every count and, afterwards, the record
    // of what changed for the incremental repaint.
    board.prevCells = board.cells;

    // alive: 1 where prevCells holds exactly 1. column: alive summed over the
    // cell and its upper and lower neighbour. Both live on the stack.
    TPaddedCounts alive{};
    TPaddedCounts column{};
    for (std::int32_t x = 0; x < kBoardSide; ++x) {
        for (std::int32_t y = 0; y < kBoardSide; ++y) {
            alive[PaddedIndex(x, y)] = IsAlive(board.prevCells[CellIndex(x, y)]) ? 1 : 0;
        }
    }
    for (std::int32_t x = 0; x < kBoardSide; ++x) {
        for (std::int32_t y = 0; y < kBoardSide; ++y) {
            const std::size_t at = PaddedIndex(x, y);
            column[at] = static_cast<std::uint8_t>(alive[at - 1] + alive[at] + alive[at + 1]);
        }
    }

    for (std::int32_t x = 0; x < kBoardSide; ++x) {
        for (std::int32_t y = 0; y < kBoardSide; ++y) {
            const std::size_t at = PaddedIndex(x, y);
            // The 3 x 3 block around the cell, less the cell itself.
            const std::int32_t neighbours = column[at - kPadded] + column[at] + column[at + kPadded] - alive[at];
            ApplyRule(rules, neighbours, board.cells[CellIndex(x, y)]);
        }
    }

    // A loaded file may bring any counter; wrap instead of overflowing.
    board.generation = static_cast<std::int32_t>(static_cast<std::uint32_t>(board.generation) + 1U);
}

void ReferenceTorusStep(TBoardState& board, const TRuleTable& rules) {
    board.prevCells = board.cells;
    const auto wrapped = [](std::int32_t at) { return (at + kBoardSide) % kBoardSide; };
    for (std::int32_t x = 0; x < kBoardSide; ++x) {
        for (std::int32_t y = 0; y < kBoardSide; ++y) {
            std::int32_t neighbours = 0;
            for (std::int32_t dx = -1; dx <= 1; ++dx) {
                for (std::int32_t dy = -1; dy <= 1; ++dy) {
                    if (dx == 0 && dy == 0) continue;
                    neighbours += IsAlive(board.prevCells[CellIndex(wrapped(x + dx), wrapped(y + dy))]) ? 1 : 0;
                }
            }
            ApplyRule(rules, neighbours, board.cells[CellIndex(x, y)]);
        }
    }
    board.generation = static_cast<std::int32_t>(static_cast<std::uint32_t>(board.generation) + 1U);
}
