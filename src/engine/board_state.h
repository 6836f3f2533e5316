// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>

// One complete game in a fixed-size record of plain 32-bit integers. The record
// is copied whole and is, field for field, the byte image of a board file.

inline constexpr std::int32_t kBoardSide = 96;
inline constexpr std::int32_t kCellCount = kBoardSide * kBoardSide;
inline constexpr std::int32_t kRuleCount = 9; // neighbour counts 0..8

using TCellGrid = std::array<std::int32_t, 9216>;
using TRuleTable = std::array<std::int32_t, 9>;

static_assert(std::tuple_size_v<TCellGrid> == kCellCount);
static_assert(std::tuple_size_v<TRuleTable> == kRuleCount);

// Rule codes are the item positions of a rule selector; any other code acts
// like ruleDeath.
inline constexpr std::int32_t ruleBirth = 0;
inline constexpr std::int32_t ruleKeep = 1;
inline constexpr std::int32_t ruleDeath = 2;

// The classic life rule: birth on 3, keep on 2, death otherwise.
inline constexpr TRuleTable kDefaultRules = {ruleDeath, ruleDeath, ruleKeep,  ruleBirth, ruleDeath,
                                             ruleDeath, ruleDeath, ruleDeath, ruleDeath};

inline constexpr std::int32_t cellAlive = 1;
inline constexpr std::int32_t cellDead = 0;

struct TBoardState {
    TCellGrid cells;
    std::int32_t generation;
    std::int32_t population;
    TRuleTable rules;
    TCellGrid prevCells;
};

// Grids are stored column after column: x is the column, y the row.
constexpr std::size_t CellIndex(std::int32_t x, std::int32_t y) { return static_cast<std::size_t>(x * kBoardSide + y); }

constexpr bool IsOnBoard(std::int32_t x, std::int32_t y) {
    return x >= 0 && x < kBoardSide && y >= 0 && y < kBoardSide;
}

// Only the value 1 is alive; a file may bring other values, which count as dead.
constexpr bool IsAlive(std::int32_t value) { return value == cellAlive; }

// The layout is the file format, so it must not drift.
inline constexpr std::size_t kBoardStateBytes = 73772;
static_assert(sizeof(std::int32_t) == 4);
static_assert(sizeof(TBoardState) == kBoardStateBytes);
static_assert(offsetof(TBoardState, cells) == 0);
static_assert(offsetof(TBoardState, generation) == 36864);
static_assert(offsetof(TBoardState, population) == 36868);
static_assert(offsetof(TBoardState, rules) == 36872);
static_assert(offsetof(TBoardState, prevCells) == 36908);
