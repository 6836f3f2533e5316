// SPDX-License-Identifier: GPL-3.0-or-later
// The census core against the slow path: a soup stepped one generation at a
// time by the window's step, every state compared in full with all earlier
// ones. Rule numbers and summaries against hand-worked values.
#include <gtest/gtest.h>

#include <atomic>
#include <cstdint>
#include <random>
#include <string>
#include <utility>
#include <vector>

#include "census/census_run.h"
#include "engine/rule_number.h"
#include "census/rule_summary.h"
#include "census/soup.h"
#include "census/soup_fate.h"
#include "runtime/json_text.h"
#include "engine/generation.h"
#include "engine/rule_notation.h"
#include "slow_fate.h"

namespace {

// Compares the census's fast run of a soup with plain stepping, then checks what is built on it:
// the splitting into units, the parallel run, the summary of a rule and its JSON text. TSoupRunner
// and SlowFate start from the same root, soup number and rule, and have to agree in fate,
// populations and thumbnail. The summaries use invented records instead, so their numbers can be
// worked out by hand. Number dereferences the parsed codes, so it takes valid codes only.
std::int32_t Number(const char* codes) { return RuleNumber(*ParseRuleCodes(codes)); }

// Root and soup number together fix the starting board; the rule decides what becomes of it.
struct TSoupCase {
    std::int32_t rule;
    std::string root;
    std::int64_t soup;
};

// The board at T (or at the cap) by plain stepping, one bit a cell.
TThumbnail SlowThumbnail(TBoardState board, std::int64_t generations, TTopology topology) {
    // The board is a copy, so the caller's stays at generation 0. Zero generations give the
    // thumbnail of the start.
    for (std::int64_t g = 0; g < generations; ++g) StepGeneration(board, board.rules, topology);
    TThumbnail thumbnail{};
    for (std::int32_t y = 0; y < kBoardSide; ++y) {
        for (std::int32_t x = 0; x < kBoardSide; ++x) {
            if (IsAlive(board.cells[CellIndex(x, y)])) {
                // Twelve bytes a row, the leftmost cell in the highest bit. Cell (10, 2) is in
                // byte 2 x 12 + 1 = 25, under the mask 0x80 >> 2 = 0x20.
                thumbnail[static_cast<std::size_t>(y * 12 + x / 8)] |= static_cast<std::uint8_t>(0x80U >> (x % 8));
            }
        }
    }
    return thumbnail;
}

// Runs one soup both ways and compares the results field by field. The cap must be the one the
// runner was made with, since only the topology is asked of the runner.
void ExpectSlowFate(const TSoupCase& soup, std::int64_t cap, TSoupRunner& runner) {
    const TRuleTable rules = RuleOfNumber(soup.rule);
    SCOPED_TRACE("rule " + std::to_string(soup.rule) + " " + FormatRule(rules) + ", soup " + soup.root + ":" +
                 std::to_string(soup.soup));
    TThumbnail thumbnail{};
    const TSoupFate fast = runner.Run(PackSoup(SoupBits(soup.root, soup.soup)), RuleActions(rules), &thumbnail);
    const auto board = MakeSoup(soup.root, soup.soup, rules);
    const TFateAnalysis slow = SlowFate(*board, cap, runner.Topology());
    const bool none = slow.fate.kind == TFateKind::None;
    // Fatal, because the kind decides below which generation the populations and the thumbnail are
    // taken from.
    ASSERT_EQ(fast.kind, slow.fate.kind);
    EXPECT_EQ(fast.transient, slow.fate.transient);
    EXPECT_EQ(fast.period, slow.fate.period);
    // The slow path stops before the repeated generation, T + P, which the census examines.
    EXPECT_EQ(fast.generations, none ? cap : slow.generations + 1);
    // The state reported is the first one of the repeating cycle, or the one at the cap if no
    // repeat was found.
    const std::int64_t at = none ? cap : slow.fate.transient;
    EXPECT_EQ(fast.population, slow.populations[static_cast<std::size_t>(at)]);
    // The extremes cover the whole run, transient included. Leaving out generation T + P changes
    // nothing, as its population is that of T.
    EXPECT_EQ(fast.minPopulation, *std::min_element(slow.populations.begin(), slow.populations.end()));
    EXPECT_EQ(fast.maxPopulation, *std::max_element(slow.populations.begin(), slow.populations.end()));
    EXPECT_EQ(thumbnail, SlowThumbnail(*board, at, runner.Topology()));
}

TEST(CensusFates, EqualPlainSteppingOnARandomSample) {
    // A new seed each time widens the sample from run to run. The trace prints it with a failure,
    // so that the same rules and soups can be drawn again.
    const unsigned seed = std::random_device{}();
    SCOPED_TRACE("seed " + std::to_string(seed));
    std::mt19937 rng(seed);
    // Both bounds are included, hence the - 1.
    std::uniform_int_distribution<std::int32_t> rule(0, kRuleNumbers - 1);
    std::uniform_int_distribution<std::int64_t> soup(0, 1'000'000);
    constexpr std::int64_t kCap = 400;
    TSoupRunner runner(kCap, TTopology::Wall);
    // Braces evaluate from left to right, so a seed gives the same pairs of rule and soup with any
    // compiler. One runner serves all 60 soups, so state left over from one would show in the
    // next.
    for (int i = 0; i < 60; ++i) ExpectSlowFate({rule(rng), "sample", soup(rng)}, kCap, runner);
}

TEST(CensusFates, EqualPlainSteppingOnChosenRules) {
    const std::vector<TSoupCase> cases = {
        {RuleNumber(kDefaultRules), "0", 0}, // B3/S23: long transients, past several kept states
        {RuleNumber(kDefaultRules), "0", 3},
        {19682, "0", 0},               // all death: dies at once
        {0, "0", 0},                   // all birth: the full board, still
        {Number("022222222"), "0", 1}, // birth on 0 only: blinks, period 2
        {Number("221222222"), "z", 5}, // keeps on 2 only: dies or freezes
        {Number("221002222"), "z", 9}, // B34/S234
        {Number("220122222"), "z", 2}, // B2/S23: explodes
    };
    // A cap shorter than some runs, so that None is met, and one long enough for others.
    for (const std::int64_t cap : {std::int64_t{0}, std::int64_t{1}, std::int64_t{70}, std::int64_t{1500}}) {
        SCOPED_TRACE("cap " + std::to_string(cap));
        TSoupRunner runner(cap, TTopology::Wall);
        for (const TSoupCase& soup : cases) ExpectSlowFate(soup, cap, runner);
    }
}

// The same rules and soups on the torus, where no wall stops a glider.
TEST(CensusFates, EqualPlainSteppingOnTheTorus) {
    const std::vector<TSoupCase> cases = {
        {RuleNumber(kDefaultRules), "0", 0}, {RuleNumber(kDefaultRules), "0", 3}, {RuleNumber(kDefaultRules), "t", 7},
        {Number("022222222"), "0", 1},       {Number("221002222"), "z", 9},       {Number("220122222"), "z", 2},
    };
    for (const std::int64_t cap : {std::int64_t{1}, std::int64_t{70}, std::int64_t{1500}}) {
        SCOPED_TRACE("cap " + std::to_string(cap));
        TSoupRunner runner(cap, TTopology::Torus);
        for (const TSoupCase& soup : cases) ExpectSlowFate(soup, cap, runner);
    }
}

TEST(CensusRun, AllCoresGiveWhatOneThreadGives) {
    // Rule 5 already has soups 2 and 3, so its eight others make two units of four. The other two
    // rules have ten soups each: units of 4, 4 and 2.
    const std::vector<TCensusUnit> units = CensusUnits({5, 18467, 19682}, "r", 0, 9, 4, [](std::int32_t rule) {
        return rule == 5 ? std::vector<std::int64_t>{2, 3} : std::vector<std::int64_t>{};
    });
    ASSERT_EQ(units.size(), 2U + 3U + 3U);
    EXPECT_EQ(units[0].soups, (std::vector<std::int64_t>{0, 1, 4, 5}));
    EXPECT_EQ(units[1].soups, (std::vector<std::int64_t>{6, 7, 8, 9}));
    EXPECT_EQ(units[4].soups, (std::vector<std::int64_t>{8, 9}));
    for (const TTopology topology : {TTopology::Wall, TTopology::Torus}) {
        SCOPED_TRACE(TopologyName(topology));
        // One slot for each unit, made beforehand: results may arrive in any order and are placed
        // by their unit number.
        std::vector<TUnitResult> heard(units.size());
        std::atomic<bool> stop{false};
        EXPECT_TRUE(RunCensus(
            units, 300, topology, stop, [&](TUnitResult&& result) { heard[result.unit] = std::move(result); }, 2));
        TSoupRunner runner(300, topology);
        for (std::size_t i = 0; i < units.size(); ++i) {
            // The reference is one runner taking the units in turn on this thread.
            const TUnitResult alone = RunUnit(units[i], runner);
            EXPECT_EQ(heard[i].fates, alone.fates) << i;
            EXPECT_EQ(heard[i].thumbnail, alone.thumbnail) << i;
        }
    }
}

TEST(CensusRun, StartsNoUnitOnceStopped) {
    const std::vector<TCensusUnit> units = CensusUnits({1, 2, 3, 4, 5, 6, 7, 8}, "r", 0, 3, 4, {});
    std::atomic<bool> stop{true};
    std::size_t heard = 0;
    EXPECT_FALSE(RunCensus(
        units, 100, TTopology::Wall, stop, [&](TUnitResult&&) { ++heard; }, 2));
    EXPECT_EQ(heard, 0U);
    // The flag is still set, but with no units nothing is left undone, so the run counts as
    // complete.
    EXPECT_TRUE(RunCensus(
        {}, 100, TTopology::Wall, stop, [&](TUnitResult&&) { ++heard; }, 2));
}

TEST(RuleNumbers, CountZeroLeads) {
    EXPECT_EQ(RuleNumber(kDefaultRules), 18467);
    EXPECT_EQ(RuleCodeDigits(kDefaultRules), "221022222");
    EXPECT_EQ(RuleCodeDigits(RuleOfNumber(0)), "000000000");
    EXPECT_EQ(RuleCodeDigits(RuleOfNumber(19682)), "222222222");
    EXPECT_EQ(RuleCodeDigits(RuleOfNumber(1)), "000000001"); // count 8 is the last digit
    EXPECT_EQ(RuleCodeDigits(RuleOfNumber(6561)), "100000000");
    for (std::int32_t number = 0; number < kRuleNumbers; ++number) {
        ASSERT_EQ(RuleNumber(RuleOfNumber(number)), number);
        ASSERT_EQ(ParseRuleCodes(RuleCodeDigits(RuleOfNumber(number))), RuleOfNumber(number));
    }
    // Empty, a digit too few, a digit too many, a digit above 2, and a letter.
    for (const char* bad : {"", "22102222", "2210222222", "221032222", "22102222a"}) {
        EXPECT_FALSE(ParseRuleCodes(bad)) << bad;
    }
}

// A record with plausible filler: the lowest population is 0, the highest is the final one, the
// generations are T + P, and there are no objects.
TSoupRecord Record(const std::string& root, std::int64_t soup, TFateKind kind, std::int64_t t, std::int64_t p,
                   std::int32_t population) {
    return {root, soup, {kind, t, p, population, 0, population, t + p, {}}};
}

TEST(RuleSummaries, CountsHistogramLowerMedianMeanAndSamples) {
    std::vector<TSoupRecord> soups = {
        Record("b", 0, TFateKind::Oscillates, 40, 2, 10),  Record("a", 5, TFateKind::Oscillates, 10, 15, 20),
        Record("a", 10, TFateKind::Oscillates, 30, 2, 30), Record("a", 2, TFateKind::Dies, 7, 1, 0),
        Record("a", 1, TFateKind::None, 0, 0, 500),        Record("a", 3, TFateKind::Still, 20, 1, 40),
    };
    // Twelve more soups, 100 down to 89, in falling order: the summary has to sort them itself.
    for (std::int64_t soup = 100; soup > 88; --soup) soups.push_back(Record("c", soup, TFateKind::Dies, 1, 1, 0));
    const TRuleSummary summary = SummariseRule(soups);
    EXPECT_EQ(summary.soups, 18);
    EXPECT_EQ(summary.fates, (std::array<std::int64_t, 4>{13, 1, 3, 1}));
    // Periods are counted for oscillating soups only; the period 1 of the dead and still ones is
    // left out.
    EXPECT_EQ(PeriodsJson(summary), R"({"2":2,"15":1})");
    // T of the 17 soups with a fate: twelve 1s, then 7, 10, 20, 30, 40; the 9th is 1.
    EXPECT_EQ(summary.medianTransient, 1);
    // The soup without a fate counts here, with its 500 cells, although it has no part in the
    // median.
    EXPECT_DOUBLE_EQ(summary.meanPopulation, 600.0 / 18);
    // Ten samples a fate at most, ordered by root and then by number: of the 13 that die, c 98 to
    // c 100 drop out. Soup 5 comes before 10, so numbers are not compared as text.
    EXPECT_EQ(SamplesJson(summary),
              R"({"dies":[["a",2],["c",89],["c",90],["c",91],["c",92],["c",93],["c",94],["c",95],["c",96],)"
              R"(["c",97]],"still":[["a",3]],"oscillates":[["a",5],["a",10],["b",0]],"none":[["a",1]]})");
    EXPECT_EQ(summary.thumbnailRoot, "a");
    // The smallest root and soup give the thumbnail whatever their fate; here that soup has none.
    EXPECT_EQ(summary.thumbnailSoup, 1);
}

TEST(RuleSummaries, LowerMedianOfAnEvenCountAndNoneWithoutAFate) {
    TRuleSummary even =
        SummariseRule({Record("a", 0, TFateKind::Still, 8, 1, 1), Record("a", 1, TFateKind::Still, 4, 1, 1)});
    // The lower of the two middle values, 4, and not their mean, 6.
    EXPECT_EQ(even.medianTransient, 4);
    TRuleSummary none = SummariseRule({Record("a", 0, TFateKind::None, 0, 0, 3)});
    EXPECT_FALSE(none.medianTransient);
    EXPECT_EQ(PeriodsJson(none), "{}");
    EXPECT_EQ(SamplesJson(none), R"({"dies":[],"still":[],"oscillates":[],"none":[["a",0]]})");
    EXPECT_EQ(JsonString("a\"b\\c\n"), R"("a\"b\\c\u000a")");
}

// Bytes of no UTF-8 come out as Python's surrogateescape reads them, each
// byte of an invalid sequence on its own; UTF-8 passes unchanged.
TEST(JsonStrings, BytesOfNoUtf8BecomeLoneSurrogates) {
    const std::pair<std::string, std::string> cases[] = {
        {"\xff.rle", R"("\udcff.rle")"},
        {"\xE3\x82\xBE", "\"\xE3\x82\xBE\""},                  // U+30BE
        {"\xF4\x8F\xBF\xBF", "\"\xF4\x8F\xBF\xBF\""},          // U+10FFFF, the last
        {"\xC0\xAF", R"("\udcc0\udcaf")"},                     // overlong '/'
        {"\xE0\x9F\xBF", R"("\udce0\udc9f\udcbf")"},           // overlong
        {"\xED\xA0\x80", R"("\udced\udca0\udc80")"},           // a surrogate
        {"\xF4\x90\x80\x80", R"("\udcf4\udc90\udc80\udc80")"}, // beyond U+10FFFF
        {"x\xE3\x81", R"("x\udce3\udc81")"},                   // cut short
        {"\x80\"", R"("\udc80\"")"},                           // a stray continuation
    };
    for (const auto& [text, json] : cases) EXPECT_EQ(JsonString(text), json) << json;
}

} // namespace
