// SPDX-License-Identifier: GPL-3.0-or-later
// The mosaic's layout: one tile per rule, and neighbours one count apart.
#include <gtest/gtest.h>

#include <cstdlib>
#include <set>
#include <utility>

#include "atlas/mosaic_layout.h"
#include "engine/rule_number.h"

namespace {

// Checks the numbering of rules and the layout that gives each rule a tile. A rule's nine codes
// are base-three digits of its number; the first five choose the column and the last four the row,
// both in Gray order, so that a step to the next tile changes one digit by one. The tests go from
// chosen values to a full pass over the rules and then over neighbouring tiles.
TEST(RuleNumber, CountZeroIsTheLeadingBaseThreeDigit) {
    EXPECT_EQ(RuleNumber(TRuleTable{0, 0, 0, 0, 0, 0, 0, 0, 0}), 0);
    EXPECT_EQ(RuleNumber(TRuleTable{0, 0, 0, 0, 0, 0, 0, 0, 1}), 1);
    EXPECT_EQ(RuleNumber(TRuleTable{1, 0, 0, 0, 0, 0, 0, 0, 0}), 6561);
    EXPECT_EQ(RuleNumber(kDefaultRules), 18467);
    EXPECT_EQ(RuleNumber(TRuleTable{2, 2, 2, 2, 2, 2, 2, 2, 2}), 19682);
    EXPECT_EQ(RuleCodeDigits(kDefaultRules), "221022222");
    for (std::int32_t number = 0; number < kRuleNumbers; ++number) ASSERT_EQ(RuleNumber(RuleOfNumber(number)), number);
}

// Worked by hand from the Gray digits (a digit reverses after an odd sum).
TEST(MosaicLayout, TilesOfChosenRulesSitWhereWorkedOut) {
    // For 000120000 the column digits are 0, 0, 0, 1, 2. The 2 follows an odd sum and reverses to
    // 0, giving 1 x 3 + 0 = 3. The sum starts afresh for the row: 221022222 has an odd sum over
    // its column digits, yet its row digits 2222 stay as they are and give 80.
    const std::pair<const char*, TTile> cases[] = {
        {"000000000", {0, 0}},    {"000010000", {1, 0}},    {"000020000", {2, 0}},
        {"000120000", {3, 0}},    {"100000000", {161, 0}},  {"000001000", {0, 53}},
        {"221022222", {231, 80}}, {"222222222", {242, 80}}, {"000000001", {0, 1}},
    };
    for (const auto& [codes, tile] : cases) {
        SCOPED_TRACE(codes);
        TRuleTable rules{};
        for (std::size_t i = 0; i < rules.size(); ++i) rules[i] = codes[i] - '0';
        EXPECT_EQ(TileOfRule(RuleNumber(rules)), tile);
        EXPECT_EQ(RuleAtTile(tile), RuleNumber(rules));
    }
}

TEST(MosaicLayout, EveryRuleHasItsOwnTileAndEveryTileItsRule) {
    std::set<std::pair<std::int32_t, std::int32_t>> seen;
    for (std::int32_t rule = 0; rule < kRuleNumbers; ++rule) {
        const TTile tile = TileOfRule(rule);
        ASSERT_GE(tile.column, 0);
        ASSERT_LT(tile.column, kMosaicColumns);
        ASSERT_GE(tile.row, 0);
        ASSERT_LT(tile.row, kMosaicRows);
        // emplace reports false for a tile already taken. With as many tiles as rules, 243 x 81 =
        // 19683, no shared tile also means no empty one.
        ASSERT_TRUE(seen.emplace(tile.column, tile.row).second) << "rule " << rule << " shares a tile";
        ASSERT_EQ(RuleAtTile(tile), rule);
    }
    EXPECT_EQ(static_cast<std::int32_t>(seen.size()), kMosaicColumns * kMosaicRows);
}

// Side by side and one above the other: exactly one count differs, by one.
TEST(MosaicLayout, NeighbouringTilesDifferInOneCountByOneStep) {
    const auto check = [](TTile a, TTile b) {
        const TRuleTable first = RuleOfNumber(RuleAtTile(a));
        const TRuleTable second = RuleOfNumber(RuleAtTile(b));
        int differing = 0;
        for (std::size_t i = 0; i < first.size(); ++i) {
            if (first[i] == second[i]) continue;
            ++differing;
            // EXPECT and not ASSERT, because ASSERT returns without a value and this lambda
            // returns a number.
            EXPECT_EQ(std::abs(first[i] - second[i]), 1) << "count " << i;
            // Across, counts 0-4 change; down, counts 5-8.
            EXPECT_EQ(i < 5, a.row == b.row) << "count " << i;
        }
        return differing;
    };
    for (std::int32_t row = 0; row < kMosaicRows; ++row) {
        for (std::int32_t column = 0; column < kMosaicColumns; ++column) {
            // The mosaic has edges: the last column has no neighbour to the right, and the last
            // row none below.
            if (column + 1 < kMosaicColumns) {
                ASSERT_EQ(check({column, row}, {column + 1, row}), 1) << column << ", " << row << " and right";
            }
            if (row + 1 < kMosaicRows) {
                ASSERT_EQ(check({column, row}, {column, row + 1}), 1) << column << ", " << row << " and below";
            }
        }
    }
}

} // namespace
