// SPDX-License-Identifier: GPL-3.0-or-later
// Runs that skip whole periods, and the linear rule's doubling, against plain
// stepping with the window's step and a full comparison of the records.

#include <gtest/gtest.h>

#include <cstdint>
#include <map>
#include <memory>
#include <random>
#include <set>
#include <vector>

#include "board_patterns.h"
#include "engine/board_state.h"
#include "engine/fast_forward.h"
#include "engine/fate_analysis.h"
#include "engine/generation.h"

namespace {

using namespace rule_letters;

// The records plain stepping gives at each of `targets`.
std::map<std::int64_t, std::unique_ptr<TBoardState>>
PlainRecords(const TBoardState& start, const std::set<std::int64_t>& targets, TTopology topology = TTopology::Wall) {
    std::map<std::int64_t, std::unique_ptr<TBoardState>> records;
    auto board = std::make_unique<TBoardState>(start);
    for (std::int64_t done = 0; done <= *targets.rbegin(); ++done) {
        if (targets.count(done) != 0) records[done] = std::make_unique<TBoardState>(*board);
        StepGeneration(*board, board->rules, topology);
    }
    return records;
}

void ExpectSameRecord(const TBoardState& fast, const TBoardState& plain) {
    EXPECT_EQ(fast.cells, plain.cells);
    EXPECT_EQ(fast.prevCells, plain.prevCells);
    EXPECT_EQ(fast.generation, plain.generation);
}

struct TSettling {
    const char* name;
    TRuleTable rules;
    std::vector<std::int32_t> values;
    unsigned seed;
};

// Soups that settle into a cycle longer than 1, one with other values kept.
TEST(FastForward, SkipsWholePeriodsExactly) {
    for (const TSettling& soup : {TSettling{"classic", kDefaultRules, {1}, 7u},
                                  TSettling{"kept other values", {K, K, K, B, D, D, D, D, D}, {1, 1, 6}, 3u}}) {
        SCOPED_TRACE(soup.name);
        auto start = BoardWithRules(soup.rules);
        std::mt19937 rng(soup.seed);
        PlaceSoup(*start, rng, 30, 30, 30, 0.4, soup.values);
        PlacePlaintext(*start, kPulsar, 2, 2); // period 3 at least
        start->generation = 2'147'483'000;     // wraps on the way
        const TFate fate = AnalyseFate(PackBoard(start->cells), soup.rules, 100000, TTopology::Wall).fate;
        ASSERT_EQ(fate.kind, TFateKind::Oscillates);
        const std::int64_t t = fate.transient;
        const std::int64_t p = fate.period;
        std::set<std::int64_t> targets = {0, 1, t - 1, t, t + 1, t + p - 1, t + p, t + p + 1};
        for (const std::int64_t k : {1, 2, 7})
            for (const std::int64_t r : {std::int64_t{0}, std::int64_t{1}, p - 1}) targets.insert(t + k * p + r);
        const auto plain = PlainRecords(*start, targets);
        for (const std::int64_t n : targets) {
            SCOPED_TRACE(n);
            TBoardState fast = *start;
            FastForwardRecord(fast, soup.rules, n, TTopology::Wall);
            ExpectSameRecord(fast, *plain.at(n));
        }
        // Far beyond: only the phase in the cycle and the wrapped counter matter.
        const std::int64_t far = t + 1'000'000'000'000'000 / p * p + 1;
        TBoardState fast = *start;
        FastForwardRecord(fast, soup.rules, far, TTopology::Wall);
        EXPECT_EQ(fast.cells, plain.at(t + 1)->cells);
        EXPECT_EQ(fast.prevCells, plain.at(t)->cells);
        EXPECT_EQ(fast.generation,
                  static_cast<std::int32_t>(static_cast<std::uint32_t>(start->generation) +
                                            static_cast<std::uint32_t>(static_cast<std::uint64_t>(far))));
    }
}

// The linear rule by doubling, on a half-full soup, on cells hugging the
// edges and corners, and on a board with other values (gone after one step).
TEST(FastForward, LinearRuleByDoubling) {
    std::mt19937 rng(11u);
    std::vector<std::unique_ptr<TBoardState>> starts;
    starts.push_back(BoardWithRules(kLinear));
    PlaceSoup(*starts.back(), rng, 0, 0, 96, 0.5);
    starts.push_back(BoardWithRules(kLinear));
    PlaceSoup(*starts.back(), rng, 0, 0, 3, 0.7);
    PlaceSoup(*starts.back(), rng, 93, 93, 3, 0.7);
    PlaceSoup(*starts.back(), rng, 0, 93, 3, 0.7);
    PlaceSoup(*starts.back(), rng, 93, 0, 3, 0.7);
    starts.back()->cells[CellIndex(47, 0)] = cellAlive;
    starts.push_back(BoardWithRules(kLinear));
    PlaceSoup(*starts.back(), rng, 20, 20, 50, 0.5, {1, 1, 2, -3});
    for (const auto& start : starts) {
        SCOPED_TRACE(&start - &starts[0]);
        std::set<std::int64_t> targets = {100000};
        for (std::int64_t n = 0; n <= 300; ++n) targets.insert(n);
        const auto plain = PlainRecords(*start, targets);
        for (const std::int64_t n : targets) {
            TBoardState fast = *start;
            FastForwardRecord(fast, kLinear, n, TTopology::Wall);
            ASSERT_EQ(fast.cells, plain.at(n)->cells) << "generation " << n;
            ASSERT_EQ(fast.prevCells, plain.at(n)->prevCells) << "generation " << n;
        }
    }
}

// On the torus: a glider that goes round for ever, and a soup over the whole
// board that settles into a cycle longer than 1.
TEST(FastForward, SkipsWholePeriodsOnTheTorus) {
    auto glider = BoardWithRules(kDefaultRules);
    PlacePlaintext(*glider, kGlider, 94, 40);
    auto soup = BoardWithRules(kDefaultRules);
    std::mt19937 rng(3005u);
    PlaceSoup(*soup, rng, 0, 0, kBoardSide, 0.3);
    for (const TBoardState* start : {glider.get(), soup.get()}) {
        const TFate fate = AnalyseFate(PackBoard(start->cells), kDefaultRules, 100000, TTopology::Torus).fate;
        ASSERT_EQ(fate.kind, TFateKind::Oscillates);
        const std::int64_t t = fate.transient;
        const std::int64_t p = fate.period;
        std::set<std::int64_t> targets = {0, 1, t + p - 1, t + p, t + p + 1, t + 3 * p + p / 2};
        const auto plain = PlainRecords(*start, targets, TTopology::Torus);
        for (const std::int64_t n : targets) {
            SCOPED_TRACE(n);
            TBoardState fast = *start;
            FastForwardRecord(fast, kDefaultRules, n, TTopology::Torus);
            ExpectSameRecord(fast, *plain.at(n));
        }
        const std::int64_t far = t + 1'000'000'000'000'000 / p * p + 1;
        TBoardState fast = *start;
        FastForwardRecord(fast, kDefaultRules, far, TTopology::Torus);
        EXPECT_EQ(fast.cells, plain.at(t + 1)->cells);
    }
}

// The linear rule by doubling on the board's own torus, with cells on the
// edges and in the corners. Shifting by 128 is shifting by 32 round the
// torus, so from generation 32 on the run repeats every 96 generations:
// far generations land on ones plain stepping reaches.
TEST(FastForward, LinearRuleByDoublingOnTheTorus) {
    std::mt19937 rng(12u);
    std::vector<std::unique_ptr<TBoardState>> starts;
    starts.push_back(BoardWithRules(kLinear));
    PlaceSoup(*starts.back(), rng, 0, 0, 96, 0.5);
    starts.push_back(BoardWithRules(kLinear));
    PlaceSoup(*starts.back(), rng, 94, 94, 5, 0.7, {1, 1, 2});
    starts.back()->cells[CellIndex(47, 0)] = cellAlive;
    starts.back()->cells[CellIndex(0, 60)] = cellAlive;
    constexpr std::int64_t kFar = 1'000'000'000'000'000'000;
    for (const auto& start : starts) {
        SCOPED_TRACE(&start - &starts[0]);
        std::set<std::int64_t> targets;
        for (std::int64_t n = 0; n <= 300; ++n) targets.insert(n);
        const auto plain = PlainRecords(*start, targets, TTopology::Torus);
        std::set<std::int64_t> asked = targets;
        asked.insert({kFar - 1, kFar});
        for (const std::int64_t n : asked) {
            TBoardState fast = *start;
            FastForwardRecord(fast, kLinear, n, TTopology::Torus);
            const std::int64_t same = n <= 300 ? n : 128 + (n - 128) % 96;
            ASSERT_EQ(fast.cells, plain.at(same)->cells) << "generation " << n;
            ASSERT_EQ(fast.prevCells, plain.at(same)->prevCells) << "generation " << n;
        }
    }
}

} // namespace
