// SPDX-License-Identifier: GPL-3.0-or-later
// Fates against the slow path: the window's step one generation at a time,
// every state kept whole and compared in full with all the earlier ones.

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <functional>
#include <memory>
#include <random>
#include <string>
#include <vector>

#include "allocation_count.h"
#include "board_patterns.h"
#include "engine/board_state.h"
#include "engine/fate_analysis.h"
#include "engine/repeat_finder.h"
#include "engine/topology.h"
#include "slow_fate.h"

namespace {

using namespace rule_letters;

struct TCase {
    std::string name;
    std::function<void(TBoardState&)> fill;
    TRuleTable rules = kDefaultRules;
    std::int64_t budget = 20000;
};

std::vector<TCase> Cases() {
    std::vector<TCase> cases = {
        {"empty", [](TBoardState&) {}},
        {"blinker", [](TBoardState& b) { PlacePlaintext(b, kBlinker, 40, 40); }},
        {"block", [](TBoardState& b) { PlacePlaintext(b, kBlock, 0, 0); }},
        {"glider into the corner", [](TBoardState& b) { PlacePlaintext(b, kGlider, 50, 50); }},
        {"pulsar", [](TBoardState& b) { PlacePlaintext(b, kPulsar, 41, 41); }},
        {"Gosper gun", [](TBoardState& b) { PlacePlaintext(b, kGosperGun, 1, 1); }},
        {"blinker beside a pulsar",
         [](TBoardState& b) {
             PlacePlaintext(b, kBlinker, 5, 5);
             PlacePlaintext(b, kPulsar, 60, 60);
         }},
        {"other values that last",
         [](TBoardState& b) {
             std::mt19937 rng(17u);
             PlaceSoup(b, rng, 40, 40, 16, 0.4, {1, 1, 1, 2, -7});
         },
         {K, K, K, B, D, D, D, D, D}},
        {"other values that go",
         [](TBoardState& b) {
             std::mt19937 rng(18u);
             PlaceSoup(b, rng, 0, 0, 96, 0.3, {1, 1, 3});
         }},
        {"only other values, kept on 0",
         [](TBoardState& b) { b.cells[CellIndex(3, 3)] = 4; },
         {K, D, D, B, D, D, D, D, D}},
        {"birth on 0 fills and empties", [](TBoardState&) {}, {B, D, D, D, D, D, D, D, D}},
        {"linear soup, no repeat within the budget",
         [](TBoardState& b) {
             std::mt19937 rng(19u);
             PlaceSoup(b, rng, 0, 0, 96, 0.5);
         },
         kLinear, 300},
    };
    // Soups under the classic rule, and under others (a birth count always
    // survives on this board; codes outside the three act as death).
    const std::vector<TRuleTable> others = {{D, D, K, B, K, D, D, D, D},  {D, D, D, B, D, D, D, D, D},
                                            {D, D, K, B, 7, -1, D, D, D}, {D, D, K, B, K, K, D, D, D},
                                            {D, K, D, B, D, D, D, D, D},  {D, D, K, B, D, D, D, B, D},
                                            {D, D, K, B, B, B, D, D, D},  {D, K, K, B, K, D, D, D, D},
                                            {K, K, D, B, D, D, D, D, D},  {D, D, B, D, D, D, D, D, D}};
    for (unsigned seed = 0; seed < 20; ++seed) {
        const auto soup = [seed](std::int32_t side) {
            return [seed, side](TBoardState& b) {
                std::mt19937 rng(1000u + seed);
                PlaceSoup(b, rng, (kBoardSide - side) / 2, (kBoardSide - side) / 2, side, 0.35);
            };
        };
        cases.push_back({"classic soup " + std::to_string(seed), soup(seed < 10 ? 24 : 48)});
        cases.push_back({"soup " + std::to_string(seed) + " under table " + std::to_string(seed % others.size()),
                         soup(24), others[seed % others.size()], 5000});
    }
    return cases;
}

void ExpectSameFate(const TFateAnalysis& fast, const TFateAnalysis& slow, std::int64_t budget) {
    ASSERT_EQ(fast.fate.kind, slow.fate.kind);
    EXPECT_EQ(fast.fate.transient, slow.fate.transient);
    EXPECT_EQ(fast.fate.period, slow.fate.period);
    EXPECT_LE(fast.generations, budget);
    if (slow.fate.kind == TFateKind::None) {
        EXPECT_EQ(fast.generations, budget);
        EXPECT_EQ(fast.population, slow.populations.back());
        EXPECT_EQ(fast.minPopulation, *std::min_element(slow.populations.begin(), slow.populations.end()));
        EXPECT_EQ(fast.maxPopulation, *std::max_element(slow.populations.begin(), slow.populations.end()));
        return;
    }
    const std::int64_t end = slow.fate.transient + slow.fate.period;
    EXPECT_GE(fast.generations, end);
    // The slow path stopped at T + P, so its populations run exactly to there
    // but for the repeated state itself, which is the one at T.
    EXPECT_EQ(fast.population, slow.populations[static_cast<std::size_t>(slow.fate.transient)]);
    EXPECT_EQ(fast.minPopulation, *std::min_element(slow.populations.begin(), slow.populations.end()));
    EXPECT_EQ(fast.maxPopulation, *std::max_element(slow.populations.begin(), slow.populations.end()));
}

TEST(Fate, AgreesWithPlainSteppingAndWholeStates) {
    for (const TCase& entry : Cases()) {
        SCOPED_TRACE(entry.name);
        auto board = BoardWithRules(entry.rules);
        entry.fill(*board);
        const TFateAnalysis slow = SlowFate(*board, entry.budget);
        const TPackedBoard start = PackBoard(board->cells);
        ExpectSameFate(AnalyseFate(start, entry.rules, entry.budget, TTopology::Wall), slow, entry.budget);
        if (slow.fate.kind == TFateKind::None) continue;
        // With the budget ending right at T + P the repeat is still found,
        // also where Brent's schedule would reach it only later; one short,
        // there is none.
        const std::int64_t end = slow.fate.transient + slow.fate.period;
        ExpectSameFate(AnalyseFate(start, entry.rules, end, TTopology::Wall), slow, end);
        const TFateAnalysis shorter = AnalyseFate(start, entry.rules, end - 1, TTopology::Wall);
        EXPECT_EQ(shorter.fate.kind, TFateKind::None);
        EXPECT_EQ(shorter.generations, end - 1);
    }
}

// Fed one generation at a time, as a window feeds it, the finder reports the
// first repeat at T + P exactly. One finder serves every case in turn, so a
// restart must forget what the last board recorded.
TEST(RepeatFinder, StopsAtTheFirstRepeatOfPlainStepping) {
    auto finder = std::make_unique<TRepeatFinder>();
    for (const TCase& entry : Cases()) {
        SCOPED_TRACE(entry.name);
        auto board = BoardWithRules(entry.rules);
        entry.fill(*board);
        const TFateAnalysis slow = SlowFate(*board, entry.budget);
        TPackedBoard state = PackBoard(board->cells);
        finder->Restart(state, entry.rules, TTopology::Wall);
        const TRuleActions actions = RuleActions(entry.rules);
        bool repeats = false;
        while (!repeats && finder->Generation() < entry.budget) {
            StepPacked(state, actions, TTopology::Wall);
            repeats = finder->Observe(state);
        }
        ASSERT_EQ(finder->Fate().kind, slow.fate.kind);
        if (slow.fate.kind == TFateKind::None) continue;
        EXPECT_EQ(finder->Generation(), slow.fate.transient + slow.fate.period);
        EXPECT_EQ(finder->Fate().transient, slow.fate.transient);
        EXPECT_EQ(finder->Fate().period, slow.fate.period);
    }
}

// Runs far longer than a table of a few thousand generations, as a window
// feeds them: the first repeat still exact, the table still consulted past
// every size it once grew through, and not one allocation per generation.
TEST(RepeatFinder, AllocatesNothingPerGenerationFarIntoARun) {
    struct TLongRun {
        const char* name;
        unsigned seed;
        std::int32_t side;
        TRuleTable rules;
        std::int64_t budget;
    };
    const TLongRun runs[] = {
        {"classic soup, T = 2646", 11, 24, kDefaultRules, 20000},
        {"classic soup, T = 3254", 3, 48, kDefaultRules, 20000},
        {"linear rule, no repeat", 7, 96, kLinear, 20000},
    };
    auto finder = std::make_unique<TRepeatFinder>();
    for (const TLongRun& run : runs) {
        SCOPED_TRACE(run.name);
        auto board = BoardWithRules(run.rules);
        std::mt19937 rng(run.seed);
        PlaceSoup(*board, rng, (kBoardSide - run.side) / 2, (kBoardSide - run.side) / 2, run.side, 0.35);
        const TFateAnalysis slow = SlowFate(*board, run.budget);
        TPackedBoard state = PackBoard(board->cells);
        const TRuleActions actions = RuleActions(run.rules);
        finder->Restart(state, run.rules, TTopology::Wall);
        const long before = Allocations();
        while (!finder->Repeats() && finder->Generation() < run.budget) {
            StepPacked(state, actions, TTopology::Wall);
            finder->Observe(state);
        }
        EXPECT_EQ(Allocations(), before);
        ASSERT_EQ(finder->Fate().kind, slow.fate.kind);
        if (slow.fate.kind == TFateKind::None) continue;
        EXPECT_GT(slow.fate.transient + slow.fate.period, 2048);
        EXPECT_EQ(finder->Generation(), slow.fate.transient + slow.fate.period);
        EXPECT_EQ(finder->Fate().transient, slow.fate.transient);
        EXPECT_EQ(finder->Fate().period, slow.fate.period);
        EXPECT_EQ(finder->OnCycleFrom(), slow.fate.transient);
    }
}

// On the torus: cells meeting across the edges, a glider that never meets a
// wall, soups over the whole board.
std::vector<TCase> TorusCases() {
    std::vector<TCase> cases = {
        {"glider", [](TBoardState& b) { PlacePlaintext(b, kGlider, 50, 50); }},
        {"glider across the corner", [](TBoardState& b) { PlacePlaintext(b, kGlider, 94, 95); }},
        {"blinker across the top", [](TBoardState& b) { PlacePlaintext(b, ".O\n.O\n.O", 20, 95); }},
        {"block in the four corners", [](TBoardState& b) { PlacePlaintext(b, kBlock, 95, 95); }},
        {"pair across the side dies", [](TBoardState& b) { b.cells[CellIndex(95, 7)] = b.cells[CellIndex(0, 7)] = 1; }},
        {"other values that last",
         [](TBoardState& b) {
             std::mt19937 rng(31u);
             PlaceSoup(b, rng, 88, 88, 16, 0.4, {1, 1, 1, 2, -7});
         },
         {K, K, K, B, D, D, D, D, D}},
        {"birth on 0 fills and empties", [](TBoardState&) {}, {B, D, D, D, D, D, D, D, D}},
        // Shifting by 128 is shifting by 32 round this torus: a cycle by 128.
        {"linear soup",
         [](TBoardState& b) {
             std::mt19937 rng(32u);
             PlaceSoup(b, rng, 0, 0, 96, 0.5);
         },
         kLinear, 300},
        {"classic soup, no repeat within the budget",
         [](TBoardState& b) {
             std::mt19937 rng(33u);
             PlaceSoup(b, rng, 0, 0, 96, 0.4);
         },
         kDefaultRules, 100},
    };
    for (unsigned seed = 0; seed < 6; ++seed) {
        const auto soup = [seed](TBoardState& b) {
            std::mt19937 rng(3000u + seed);
            PlaceSoup(b, rng, 0, 0, kBoardSide, 0.3);
        };
        cases.push_back({"classic soup " + std::to_string(seed), soup});
        cases.push_back({"soup " + std::to_string(seed) + " under B3/S234", soup, {D, D, K, B, K, D, D, D, D}, 5000});
    }
    return cases;
}

TEST(TorusFate, AgreesWithPlainSteppingAndWholeStates) {
    auto finder = std::make_unique<TRepeatFinder>();
    for (const TCase& entry : TorusCases()) {
        SCOPED_TRACE(entry.name);
        auto board = BoardWithRules(entry.rules);
        entry.fill(*board);
        const TFateAnalysis slow = SlowFate(*board, entry.budget, TTopology::Torus);
        const TPackedBoard start = PackBoard(board->cells);
        ExpectSameFate(AnalyseFate(start, entry.rules, entry.budget, TTopology::Torus), slow, entry.budget);
        // The window's finder, fed generation by generation.
        TPackedBoard state = start;
        finder->Restart(state, entry.rules, TTopology::Torus);
        const TRuleActions actions = RuleActions(entry.rules);
        while (!finder->Repeats() && finder->Generation() < entry.budget) {
            StepPacked(state, actions, TTopology::Torus);
            finder->Observe(state);
        }
        ASSERT_EQ(finder->Fate().kind, slow.fate.kind);
        if (slow.fate.kind == TFateKind::None) continue;
        EXPECT_EQ(finder->Generation(), slow.fate.transient + slow.fate.period);
        EXPECT_EQ(finder->Fate().transient, slow.fate.transient);
        EXPECT_EQ(finder->Fate().period, slow.fate.period);
    }
}

// A glider goes round the board in 4 x 96 generations and is back on its own
// cells; against the wall it ends as a block.
TEST(TorusFate, GliderReturnsAfter384Generations) {
    auto board = EmptyBoard();
    PlacePlaintext(*board, kGlider, 10, 20);
    const TPackedBoard start = PackBoard(board->cells);
    const TFate torus = AnalyseFate(start, kDefaultRules, 1000, TTopology::Torus).fate;
    EXPECT_EQ(torus.kind, TFateKind::Oscillates);
    EXPECT_EQ(torus.transient, 0);
    EXPECT_EQ(torus.period, 384);
    EXPECT_EQ(AnalyseFate(start, kDefaultRules, 1000, TTopology::Wall).fate.kind, TFateKind::Still);
}

// The kinds the table must cover, so that a change to the cases cannot
// quietly leave one out.
TEST(Fate, TheTableCoversEveryKind) {
    for (const TTopology topology : {TTopology::Wall, TTopology::Torus}) {
        std::vector<TFateKind> kinds;
        for (const TCase& entry : topology == TTopology::Wall ? Cases() : TorusCases()) {
            auto board = BoardWithRules(entry.rules);
            entry.fill(*board);
            kinds.push_back(AnalyseFate(PackBoard(board->cells), entry.rules, entry.budget, topology).fate.kind);
        }
        for (const TFateKind kind : {TFateKind::None, TFateKind::Dies, TFateKind::Still, TFateKind::Oscillates})
            EXPECT_NE(std::find(kinds.begin(), kinds.end(), kind), kinds.end())
                << static_cast<int>(kind) << " on the " << TopologyName(topology);
    }
}

} // namespace
