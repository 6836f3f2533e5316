// SPDX-License-Identifier: GPL-3.0-or-later
// The fast generation step against the plain reference step, on every
// instruction set the step was compiled for and this processor runs.

#include <gtest/gtest.h>
#include <hwy/targets.h>

#include <array>
#include <cstdint>
#include <limits>
#include <memory>
#include <random>
#include <string>
#include <vector>

#include "engine/board_state.h"
#include "engine/generation.h"
#include "board_compare.h"
#include "board_patterns.h"
#include "reference_step.h"

namespace {

constexpr std::int32_t kMin = std::numeric_limits<std::int32_t>::min();
constexpr std::int32_t kMax = std::numeric_limits<std::int32_t>::max();

std::string Describe(const TRuleTable& rules) {
    std::string text = "rules";
    for (const std::int32_t code : rules) {
        text += ' ';
        text += std::to_string(code);
    }
    return text;
}

// A record with every field set to something the step must keep or replace.
std::unique_ptr<TBoardState> Record(std::mt19937& rng) {
    auto board = std::make_unique<TBoardState>();
    std::uniform_int_distribution<std::int32_t> anyInt(kMin, kMax);
    for (auto& cell : board->prevCells) cell = anyInt(rng);
    board->generation = anyInt(rng);
    board->population = anyInt(rng);
    for (auto& code : board->rules) code = anyInt(rng);
    return board;
}

// Random cells: each is drawn from `values` with probability `density`, else 0.
void Scatter(TBoardState& board, std::mt19937& rng, double density, const std::vector<std::int32_t>& values) {
    std::bernoulli_distribution occupied(density);
    std::uniform_int_distribution<std::size_t> which(0, values.size() - 1);
    for (auto& cell : board.cells) cell = occupied(rng) ? values[which(rng)] : 0;
}

const std::vector<std::int32_t> kLive = {1};
const std::vector<std::int32_t> kOddValues = {1, 1, 1, 2, -1, 7, kMin, kMax};

// Boards that each stress a different part of the packing, counting and
// writing back: empty and full, sparse and crowded, odd values, live cells only
// along the edges and in the corners, and a counter about to wrap.
std::vector<std::unique_ptr<TBoardState>> BoardPool() {
    std::mt19937 rng(20240611u);
    std::vector<std::unique_ptr<TBoardState>> pool;
    const auto add = [&](auto fill) {
        pool.push_back(Record(rng));
        fill(*pool.back());
    };
    add([](TBoardState& b) { b.cells.fill(0); });
    add([](TBoardState& b) { b.cells.fill(1); });
    add([](TBoardState& b) { b.cells.fill(2); });
    add([&](TBoardState& b) { Scatter(b, rng, 0.5, kLive); });
    add([&](TBoardState& b) { Scatter(b, rng, 0.1, kLive); });
    add([&](TBoardState& b) { Scatter(b, rng, 0.9, kLive); });
    add([&](TBoardState& b) { Scatter(b, rng, 0.6, kOddValues); });
    add([&](TBoardState& b) { Scatter(b, rng, 0.95, {1, 1, 1, -1}); });
    add([&](TBoardState& b) {
        Scatter(b, rng, 0.7, kOddValues);
        for (std::int32_t x = 2; x < kBoardSide - 2; ++x)
            for (std::int32_t y = 2; y < kBoardSide - 2; ++y) b.cells[CellIndex(x, y)] = 0;
    });
    add([&](TBoardState& b) {
        Scatter(b, rng, 0.5, kLive);
        b.generation = kMax;
    });
    return pool;
}

class StepOnEveryInstructionSet : public ::testing::TestWithParam<std::int64_t> {
protected:
    void SetUp() override { hwy::SetSupportedTargetsForTest(GetParam()); }
    void TearDown() override { hwy::SetSupportedTargetsForTest(0); }

    // One step of each from the same record; both must agree on every field.
    ::testing::AssertionResult StepsAgree(const TBoardState& start, const TRuleTable& rules) {
        *fast_ = start;
        *model_ = start;
        StepGeneration(*fast_, rules, TTopology::Wall);
        ReferenceStep(*model_, rules);
        return SameRecord(*fast_, *model_) << ", " << Describe(rules);
    }

    const std::vector<std::unique_ptr<TBoardState>> pool_ = BoardPool();
    std::unique_ptr<TBoardState> fast_ = std::make_unique<TBoardState>();
    std::unique_ptr<TBoardState> model_ = std::make_unique<TBoardState>();
};

TEST_P(StepOnEveryInstructionSet, RunsOnTheChosenOne) {
    EXPECT_STREQ(StepInstructionSet(), hwy::TargetName(GetParam()));
}

// All 3^9 tables of birth, keep and death, each on one board of the pool in
// turn (every 41st in the sanitizer builds).
TEST_P(StepOnEveryInstructionSet, EveryTableOfTheThreeCodes) {
    for (int index = 0; index < kThreeCodeTables; index += kThreeCodeTableStride) {
        ASSERT_TRUE(StepsAgree(*pool_[static_cast<std::size_t>(index) % pool_.size()], ThreeCodeTable(index)));
    }
}

// Codes other than 0, 1 and 2 act as death, whichever count they stand at.
TEST_P(StepOnEveryInstructionSet, CodesOutsideTheThree) {
    std::mt19937 rng(7u);
    const std::array<std::int32_t, 11> codes = {ruleBirth, ruleKeep, ruleDeath, -1, 3, 5, 255, 256, -3, kMin, kMax};
    std::uniform_int_distribution<std::size_t> which(0, codes.size() - 1);
    for (int round = 0; round < 300; ++round) {
        TRuleTable rules;
        for (auto& code : rules) code = codes[which(rng)];
        ASSERT_TRUE(StepsAgree(*pool_[static_cast<std::size_t>(round) % pool_.size()], rules));
    }
}

// Successive generations, stepping the board's own table as the window does
// and another record's table as the worker does.
TEST_P(StepOnEveryInstructionSet, SuccessiveGenerations) {
    constexpr TRuleTable kChaotic = {ruleDeath, ruleBirth, ruleDeath, ruleBirth, ruleDeath,
                                     ruleBirth, ruleDeath, ruleBirth, ruleDeath};
    constexpr TRuleTable kOddKeep = {ruleKeep, ruleBirth, ruleKeep, -1, ruleBirth, 3, ruleKeep, ruleDeath, ruleBirth};
    for (const TRuleTable& rules : {kDefaultRules, kChaotic, kOddKeep}) {
        for (const bool ownTable : {false, true}) {
            *fast_ = *pool_[6]; // odd values among the live cells
            if (ownTable) fast_->rules = rules;
            *model_ = *fast_;
            for (int step = 0; step < 60; ++step) {
                StepGeneration(*fast_, ownTable ? fast_->rules : rules, TTopology::Wall);
                ReferenceStep(*model_, rules);
                ASSERT_TRUE(SameRecord(*fast_, *model_))
                    << ", " << Describe(rules) << ", step " << step << (ownTable ? ", own table" : "");
            }
        }
    }
}

std::string TargetName(const ::testing::TestParamInfo<std::int64_t>& info) { return hwy::TargetName(info.param); }

INSTANTIATE_TEST_SUITE_P(Compiled, StepOnEveryInstructionSet, ::testing::ValuesIn(hwy::SupportedAndGeneratedTargets()),
                         TargetName);

// Every instruction set the step was compiled for, one test each: compared
// above when this processor runs it, otherwise skipped with a message that
// names it, so that a log shows which variants shipped without a comparison.
class CompiledInstructionSet : public ::testing::TestWithParam<std::int64_t> {};

std::vector<std::int64_t> CompiledTargets() {
    std::vector<std::int64_t> targets;
    for (std::int64_t left = HWY_TARGETS; left != 0; left &= left - 1) targets.push_back(left & -left);
    return targets;
}

TEST_P(CompiledInstructionSet, IsComparedWithTheReference) {
    const std::string name = hwy::TargetName(GetParam());
    if ((hwy::SupportedTargets() & GetParam()) == 0) {
        GTEST_SKIP() << "the step compiled for " << name
                     << " is not compared with the reference: this processor cannot run it";
    }
    // The full comparison above is registered for it.
    const std::string wanted = "EveryTableOfTheThreeCodes/" + name;
    const ::testing::UnitTest& tests = *::testing::UnitTest::GetInstance();
    bool registered = false;
    for (int i = 0; i < tests.total_test_suite_count(); ++i) {
        const ::testing::TestSuite& suite = *tests.GetTestSuite(i);
        if (std::string(suite.name()) != "Compiled/StepOnEveryInstructionSet") continue;
        for (int j = 0; j < suite.total_test_count(); ++j) {
            registered = registered || suite.GetTestInfo(j)->name() == wanted;
        }
    }
    EXPECT_TRUE(registered) << "no comparison on " << name;
}

INSTANTIATE_TEST_SUITE_P(Step, CompiledInstructionSet, ::testing::ValuesIn(CompiledTargets()), TargetName);

} // namespace
