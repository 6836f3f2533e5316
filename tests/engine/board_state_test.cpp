// SPDX-License-Identifier: GPL-3.0-or-later
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <memory>
#include <new>

#include "engine/board_state.h"

namespace {

// Pins the basics other board code relies on: a value-initialised record is all zeros, cells are
// stored column by column, and the default rule table keeps its exact codes.
TEST(BoardState, ValueInitialisedRecordIsAllZero) {
    // Build the record over memory full of garbage so that a zero result cannot
    // come from the allocator by luck.
    alignas(TBoardState) static unsigned char storage[sizeof(TBoardState)];
    // Static storage starts out zeroed, so without this fill the checks could pass even if
    // construction wrote nothing.
    std::memset(storage, 0xA5, sizeof storage);
    const TBoardState* board = new (storage) TBoardState{};

    const auto isZero = [](std::int32_t v) { return v == 0; };
    EXPECT_TRUE(std::all_of(board->cells.begin(), board->cells.end(), isZero));
    EXPECT_EQ(board->generation, 0);
    EXPECT_EQ(board->population, 0);
    EXPECT_TRUE(std::all_of(board->rules.begin(), board->rules.end(), isZero));
    EXPECT_TRUE(std::all_of(board->prevCells.begin(), board->prevCells.end(), isZero));
}

TEST(BoardState, CellIndexIsColumnMajor) {
    struct Case {
        std::int32_t x, y;
        std::size_t index;
    };
    // Stepping y moves the index by 1 and stepping x by 96, so (3, 7) gives 3 * 96 + 7 = 295; the
    // corner (95, 95) gives 9215, the last of 96 * 96 cells.
    constexpr Case cases[] = {
        {0, 0, 0}, {0, 1, 1}, {1, 0, 96}, {0, 95, 95}, {95, 0, 9120}, {95, 95, 9215}, {3, 7, 295},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(CellIndex(c.x, c.y), c.index) << "cell (" << c.x << ", " << c.y << ")";
    }
}

TEST(BoardState, DefaultRulesAreClassicLife) {
    // Indexed by living neighbours: 2 keeps a cell (code 1), 3 gives birth (code 0), and other
    // counts mean death (code 2).
    const TRuleTable expected = {2, 2, 1, 0, 2, 2, 2, 2, 2};
    EXPECT_EQ(kDefaultRules, expected);
    EXPECT_EQ(ruleBirth, 0);
    EXPECT_EQ(ruleKeep, 1);
    EXPECT_EQ(ruleDeath, 2);
}

} // namespace
