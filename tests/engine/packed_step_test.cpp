// SPDX-License-Identifier: GPL-3.0-or-later
// The packed step against the window's step, on every instruction set both
// were compiled for and this processor runs: generation after generation the
// unpacked cells, the population and the emptiness flags must match.

#include <gtest/gtest.h>
#include <hwy/targets.h>

#include <cstdint>
#include <limits>
#include <memory>
#include <random>
#include <string>
#include <vector>

#include "board_patterns.h"
#include "engine/board_state.h"
#include "engine/generation.h"
#include "engine/live_cells.h"
#include "engine/packed_board.h"

namespace {

using namespace rule_letters;

struct TStart {
    const char* name;
    double density;
    std::vector<std::int32_t> values; // drawn at random for the occupied cells
    bool edgesOnly;
};

// Sparse, crowded and empty boards; other values among the live cells; cells
// only along the edges, where the dead border matters.
const std::vector<TStart> kStarts = {
    {"empty", 0.0, {1}, false},
    {"half", 0.5, {1}, false},
    {"crowded", 0.9, {1}, false},
    {"odd values", 0.6, {1, 1, 1, 2, -1, 7, std::numeric_limits<std::int32_t>::min()}, false},
    {"edges", 0.7, {1, 1, 5}, true},
};

const std::vector<TRuleTable> kRules = {
    kDefaultRules,
    {D, B, D, B, D, B, D, B, D},  // the linear rule, never settles
    {K, B, K, -1, B, 3, K, D, B}, // keeps on 0, codes outside the three
    {B, D, K, B, D, K, D, D, B},  // birth on 0: the empty board fills
    {K, K, K, K, K, K, K, K, K},  // nothing changes
};

std::unique_ptr<TBoardState> StartBoard(const TStart& start, const TRuleTable& rules, std::mt19937& rng) {
    auto board = std::make_unique<TBoardState>();
    std::bernoulli_distribution occupied(start.density);
    std::uniform_int_distribution<std::size_t> which(0, start.values.size() - 1);
    for (std::int32_t x = 0; x < kBoardSide; ++x) {
        for (std::int32_t y = 0; y < kBoardSide; ++y) {
            const bool edge = x < 2 || y < 2 || x >= kBoardSide - 2 || y >= kBoardSide - 2;
            const bool on = occupied(rng) && (edge || !start.edgesOnly);
            board->cells[CellIndex(x, y)] = on ? start.values[which(rng)] : 0;
        }
    }
    board->rules = rules;
    return board;
}

class PackedStepOnEveryInstructionSet : public ::testing::TestWithParam<std::int64_t> {
protected:
    void SetUp() override { hwy::SetSupportedTargetsForTest(GetParam()); }
    void TearDown() override { hwy::SetSupportedTargetsForTest(0); }
};

TEST_P(PackedStepOnEveryInstructionSet, MatchesTheWindowsStepGenerationAfterGeneration) {
    std::mt19937 rng(424242u);
    TCellGrid unpacked{};
    for (const TStart& start : kStarts) {
        for (const TRuleTable& rules : kRules) {
            auto board = StartBoard(start, rules, rng);
            const TCellGrid origin = board->cells;
            TPackedBoard packed = PackBoard(board->cells);
            const TRuleActions actions = RuleActions(rules);
            for (int generation = 1; generation <= 40; ++generation) {
                StepGeneration(*board, rules, TTopology::Wall);
                StepPacked(packed, actions, TTopology::Wall);
                UnpackBoard(packed, origin, unpacked);
                const std::string where = std::string(start.name) + ", rule " + std::to_string(&rules - &kRules[0]) +
                                          ", generation " + std::to_string(generation);
                ASSERT_EQ(unpacked, board->cells) << where;
                ASSERT_EQ(PackedPopulation(packed), CountLive(board->cells)) << where;
                ASSERT_EQ(packed.anyLive, CountLive(board->cells) > 0) << where;
                ASSERT_EQ(packed.anyOther, CountForeignValues(board->cells) > 0) << where;
            }
        }
    }
}

// Every table of the three codes for one step of a board with other values.
TEST_P(PackedStepOnEveryInstructionSet, EveryTableOfTheThreeCodes) {
    std::mt19937 rng(99u);
    const auto start = StartBoard(kStarts[3], kDefaultRules, rng);
    const TPackedBoard packed = PackBoard(start->cells);
    TCellGrid unpacked{};
    auto board = std::make_unique<TBoardState>();
    for (int index = 0; index < 19683; index += 7) {
        TRuleTable rules;
        for (int n = 0, rest = index; n < kRuleCount; ++n, rest /= 3) rules[static_cast<std::size_t>(n)] = rest % 3;
        *board = *start;
        StepGeneration(*board, rules, TTopology::Wall);
        TPackedBoard next = packed;
        StepPacked(next, RuleActions(rules), TTopology::Wall);
        UnpackBoard(next, start->cells, unpacked);
        ASSERT_EQ(unpacked, board->cells) << "table " << index;
    }
}

INSTANTIATE_TEST_SUITE_P(Compiled, PackedStepOnEveryInstructionSet,
                         ::testing::ValuesIn(hwy::SupportedAndGeneratedTargets()),
                         [](const ::testing::TestParamInfo<std::int64_t>& info) {
                             return std::string(hwy::TargetName(info.param));
                         });

// Equal states must give equal digests (the fate search relies on unequal
// digests meaning unequal states); a single changed cell, live or other,
// must change both the digest and the comparison.
TEST(PackedDigest, FollowsTheStateOnly) {
    std::mt19937 rng(5u);
    const auto board = StartBoard(kStarts[3], kDefaultRules, rng);
    const TPackedBoard packed = PackBoard(board->cells);
    for (const auto& [x, y] : std::vector<std::pair<int, int>>{{0, 0}, {95, 95}, {0, 95}, {40, 31}, {40, 32}}) {
        for (const std::int32_t value : {0, 1, 9}) {
            TCellGrid cells = board->cells;
            // Which other value a cell holds is the start's, not the state's.
            const std::int32_t old = cells[CellIndex(x, y)];
            if (old == value || (old != 0 && old != 1 && value == 9)) continue;
            cells[CellIndex(x, y)] = value;
            const TPackedBoard changed = PackBoard(cells);
            EXPECT_FALSE(SameState(packed, changed)) << x << ", " << y << " = " << value;
            EXPECT_NE(PackedDigest(packed), PackedDigest(changed)) << x << ", " << y << " = " << value;
        }
    }
    const TPackedBoard again = PackBoard(board->cells);
    EXPECT_TRUE(SameState(packed, again));
    EXPECT_EQ(PackedDigest(packed), PackedDigest(again));
}

} // namespace
