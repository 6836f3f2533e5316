// SPDX-License-Identifier: GPL-3.0-or-later
// Both steps on the torus against the plain step with wrapped indices, on
// every instruction set they were compiled for and this processor runs.

#include <gtest/gtest.h>
#include <hwy/targets.h>

#include <cstdint>
#include <limits>
#include <memory>
#include <random>
#include <string>
#include <vector>

#include "allocation_count.h"
#include "board_compare.h"
#include "board_patterns.h"
#include "engine/board_state.h"
#include "engine/generation.h"
#include "engine/packed_board.h"
#include "reference_step.h"

namespace {

using namespace rule_letters;

// Boards whose cells meet across the edges: along all four sides and in the
// corners, a crowded soup, and other values that the keep counts hold.
std::vector<std::unique_ptr<TBoardState>> TorusPool() {
    std::mt19937 rng(30u);
    std::vector<std::unique_ptr<TBoardState>> pool;
    pool.push_back(EmptyBoard());
    PlaceSoup(*pool.back(), rng, 0, 0, kBoardSide, 0.5);
    pool.push_back(EmptyBoard());
    PlaceSoup(*pool.back(), rng, 0, 0, kBoardSide, 0.85, {1, 1, 1, 2, -1, std::numeric_limits<std::int32_t>::min()});
    pool.push_back(EmptyBoard());
    for (const std::int32_t at : {0, kBoardSide - 3}) {
        PlaceSoup(*pool.back(), rng, at, 0, 3, 0.6);
        PlaceSoup(*pool.back(), rng, at, kBoardSide - 3, 3, 0.6);
    }
    for (std::int32_t i = 0; i < kBoardSide; i += 3) {
        pool.back()->cells[CellIndex(i, 0)] = cellAlive;
        pool.back()->cells[CellIndex(kBoardSide - 1, i)] = cellAlive;
        pool.back()->cells[CellIndex(i + 1, kBoardSide - 1)] = cellAlive;
        pool.back()->cells[CellIndex(0, i + 2)] = 5;
    }
    pool.push_back(EmptyBoard());
    PlacePlaintext(*pool.back(), kGlider, 94, 94); // across the corner
    PlacePlaintext(*pool.back(), kBlinker, 47, 95);
    for (auto& board : pool) board->generation = 41;
    return pool;
}

class TorusStepOnEveryInstructionSet : public ::testing::TestWithParam<std::int64_t> {
protected:
    void SetUp() override { hwy::SetSupportedTargetsForTest(GetParam()); }
    void TearDown() override { hwy::SetSupportedTargetsForTest(0); }

    // One step of the record, of the packed board and of the model from the
    // same record; all three must agree.
    ::testing::AssertionResult StepsAgree(const TBoardState& start, const TRuleTable& rules) {
        *fast_ = start;
        *model_ = start;
        StepGeneration(*fast_, rules, TTopology::Torus);
        ReferenceTorusStep(*model_, rules);
        if (auto same = SameRecord(*fast_, *model_); !same) return same;
        TPackedBoard packed = PackBoard(start.cells);
        StepPacked(packed, RuleActions(rules), TTopology::Torus);
        UnpackBoard(packed, start.cells, unpacked_);
        return SameGrid("packed cells", unpacked_, model_->cells);
    }

    const std::vector<std::unique_ptr<TBoardState>> pool_ = TorusPool();
    std::unique_ptr<TBoardState> fast_ = std::make_unique<TBoardState>();
    std::unique_ptr<TBoardState> model_ = std::make_unique<TBoardState>();
    TCellGrid unpacked_{};
};

TEST_P(TorusStepOnEveryInstructionSet, RunsOnTheChosenOne) {
    EXPECT_STREQ(StepInstructionSet(), hwy::TargetName(GetParam()));
}

TEST_P(TorusStepOnEveryInstructionSet, EveryTableOfTheThreeCodes) {
    for (int index = 0; index < kThreeCodeTables; index += kThreeCodeTableStride) {
        const TBoardState& start = *pool_[static_cast<std::size_t>(index) % pool_.size()];
        ASSERT_TRUE(StepsAgree(start, ThreeCodeTable(index))) << ", table " << index;
    }
}

// Generation after generation from a soup under random tables, the record and
// the packed board each stepping on its own.
TEST_P(TorusStepOnEveryInstructionSet, LongRandomRun) {
    std::mt19937 rng(2030u);
    std::uniform_int_distribution<int> table(0, kThreeCodeTables - 1);
    std::vector<TRuleTable> tables = {kDefaultRules, kLinear, {D, D, K, B, B, B, D, D, D}};
    for (int extra = 0; extra < 3; ++extra) tables.push_back(ThreeCodeTable(table(rng)));
#ifdef NDEBUG
    constexpr int kGenerations = 1000;
#else
    constexpr int kGenerations = 60;
#endif
    for (const TRuleTable& rules : tables) {
        auto start = EmptyBoard();
        PlaceSoup(*start, rng, 0, 0, kBoardSide, 0.4, {1, 1, 1, 1, 3});
        *fast_ = *start;
        *model_ = *start;
        TPackedBoard packed = PackBoard(start->cells);
        const TRuleActions actions = RuleActions(rules);
        for (int generation = 1; generation <= kGenerations; ++generation) {
            StepGeneration(*fast_, rules, TTopology::Torus);
            StepPacked(packed, actions, TTopology::Torus);
            ReferenceTorusStep(*model_, rules);
            const std::string where =
                "table " + ::testing::PrintToString(rules) + ", generation " + std::to_string(generation);
            ASSERT_TRUE(SameRecord(*fast_, *model_)) << ", " << where;
            UnpackBoard(packed, start->cells, unpacked_);
            ASSERT_TRUE(SameGrid("packed cells", unpacked_, model_->cells)) << ", " << where;
        }
    }
}

// The wall is still the default, and differs where cells meet across an edge.
TEST_P(TorusStepOnEveryInstructionSet, TheWallStaysTheDefault) {
    const TBoardState& edges = *pool_[2];
    *fast_ = edges;
    *model_ = edges;
    StepGeneration(*fast_, kDefaultRules, TTopology::Wall);
    ReferenceStep(*model_, kDefaultRules);
    EXPECT_TRUE(SameRecord(*fast_, *model_));
    *model_ = edges;
    ReferenceTorusStep(*model_, kDefaultRules);
    EXPECT_NE(fast_->cells, model_->cells);
}

INSTANTIATE_TEST_SUITE_P(Compiled, TorusStepOnEveryInstructionSet,
                         ::testing::ValuesIn(hwy::SupportedAndGeneratedTargets()),
                         [](const ::testing::TestParamInfo<std::int64_t>& info) {
                             return std::string(hwy::TargetName(info.param));
                         });

TEST(TorusStep, AllocatesNothing) {
    auto board = EmptyBoard();
    PlacePlaintext(*board, kGlider, 94, 94);
    TPackedBoard packed = PackBoard(board->cells);
    const TRuleActions actions = RuleActions(kDefaultRules);
    StepGeneration(*board, kDefaultRules, TTopology::Torus); // the first calls pick the instruction set
    StepPacked(packed, actions, TTopology::Torus);
    const long before = Allocations();
    for (int i = 0; i < 10; ++i) {
        StepGeneration(*board, kDefaultRules, TTopology::Torus);
        StepPacked(packed, actions, TTopology::Torus);
    }
    EXPECT_EQ(Allocations(), before);
}

} // namespace
