// SPDX-License-Identifier: GPL-3.0-or-later
// analyse, plot and the cycle-skipping run of the real zoltemia-cli, against
// the slow path: the window's step one generation at a time and whole states.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <memory>
#include <random>
#include <string>
#include <vector>

#include <QImage>

#include "board_files.h"
#include "board_patterns.h"
#include "engine/board_state.h"
#include "engine/generation.h"
#include "engine/live_cells.h"
#include "slow_fate.h"
#include "temp_folder.h"
#include "tool_runner.h"

namespace {

namespace fs = std::filesystem;

using namespace rule_letters;

// Each test gets its own fixture, so its boards and outputs live in a fresh folder. Tests pass
// bare file names to the tool and read the results back through dir, so the tool has to resolve
// relative names against that folder.
class FateCommands : public ::testing::Test {
protected:
    // A fatal failure here makes gtest skip the test body. With an empty dir, dir / name would be
    // just the name, and boards would land in the current directory.
    void SetUp() override { ASSERT_FALSE(dir.empty()); }

    TToolRun Run(const std::vector<std::string>& arguments) { return RunTool(arguments, dir); }

    void WriteBoard(const std::string& name, const TBoardState& board) { WriteBoardFile(dir / name, board); }
    std::unique_ptr<TBoardState> ReadBoard(const std::string& name) { return ReadBoardFile(dir / name); }

    // Must stay declared before dir, whose initializer calls folder.Path(); members are
    // initialised in declaration order.
    TempFolder folder{"zoltemia-fates", TempFolder::Kept::OnFailure};
    fs::path dir = folder.Path();
};

std::unique_ptr<TBoardState> Board(const TRuleTable& rules, const std::function<void(TBoardState&)>& fill) {
    auto board = BoardWithRules(rules);
    fill(*board);
    return board;
}

std::unique_ptr<TBoardState> Gun() {
    return Board(kDefaultRules, [](TBoardState& b) { PlacePlaintext(b, kGosperGun, 1, 1); });
}

// The text after "key": up to the next comma or closing brace.
std::string JsonValue(const std::string& line, const std::string& key) {
    // The opening quote is part of the tag, so "population" can't match inside "min_population".
    const std::string tag = "\"" + key + "\":";
    const auto at = line.find(tag);
    if (at == std::string::npos) return "(missing)";
    const auto from = at + tag.size();
    // Strings come back with their quotes on, and a value holding a comma or closing brace would
    // be cut short, so file names in these tests must avoid both.
    return line.substr(from, line.find_first_of(",}", from) - from);
}

// The quotes are included because JsonValue leaves them on the text it returns.
const char* KindName(TFateKind kind) {
    switch (kind) {
    case TFateKind::Dies:
        return "\"dies\"";
    case TFateKind::Still:
        return "\"still\"";
    case TFateKind::Oscillates:
        return "\"oscillates\"";
    case TFateKind::None:
        break;
    }
    return "\"none\"";
}

// Cases are brace-initialised in field order, and the trailing defaults let most leave out
// options. slowRules is filled in later, once the board's own rules can be read.
struct TAnalyseCase {
    std::string file;
    std::unique_ptr<TBoardState> board;
    std::int64_t budget; // also given as --max-gens unless 0
    std::vector<std::string> options = {};
    TRuleTable slowRules = {}; // the rules the slow path runs: the --rule, else the file's
};

TEST_F(FateCommands, AnalyseAgreesWithPlainStepping) {
    // The fixed seed makes the soups the same on every run. The soup cases draw from this one
    // generator in turn, so adding or moving one changes the boards of those after it.
    std::mt19937 rng(2024u);
    const auto soup = [&rng](std::int32_t side, std::vector<std::int32_t> values) {
        // side and values are captured by copy because they end with the outer call; rng is by
        // reference so that its state advances from soup to soup.
        return [&rng, side, values](TBoardState& b) { PlaceSoup(b, rng, 30, 30, side, 0.35, values); };
    };
    std::vector<TAnalyseCase> cases;
    cases.push_back({"empty.lfd", Board(kDefaultRules, [](TBoardState&) {}), 0});
    cases.push_back(
        {"blinker.lfd", Board(kDefaultRules, [](TBoardState& b) { PlacePlaintext(b, kBlinker, 9, 9); }), 0});
    cases.push_back({"block.lfd", Board(kDefaultRules, [](TBoardState& b) { PlacePlaintext(b, kBlock, 94, 94); }), 0});
    cases.push_back(
        {"glider.lfd", Board(kDefaultRules, [](TBoardState& b) { PlacePlaintext(b, kGlider, 60, 60); }), 0});
    cases.push_back({"pulsar.lfd", Board(kDefaultRules, [](TBoardState& b) { PlacePlaintext(b, kPulsar, 2, 70); }), 0});
    cases.push_back({"gun.lfd", Gun(), 0});
    cases.push_back({"soup.lfd", Board(kDefaultRules, soup(30, {1})), 0});
    cases.push_back({"other-rule.lfd", Board({D, D, K, B, K, K, D, D, D}, soup(24, {1})), 3000});
    cases.push_back({"other-values.lfd", Board({K, K, K, B, D, D, D, D, D}, soup(16, {1, 1, 2, -7})), 0});
    cases.push_back({"linear.lfd", Board({D, B, D, B, D, B, D, B, D}, soup(30, {1})), 200});
    // The file keeps the default rules while the option names others, so this case passes only if
    // --rule wins over the file.
    cases.push_back({"ruled.lfd", Gun(), 5000, {"--rule", "B3/S234"}});
    for (TAnalyseCase& entry : cases) {
        // The table is indexed by live neighbours: B3/S234 puts B at 3, which both births and
        // keeps, K at 2 and 4, and D elsewhere. It is written out for this one option, so a case
        // with another --rule needs its own table.
        entry.slowRules = entry.options.empty() ? entry.board->rules : TRuleTable{D, D, K, B, K, D, D, D, D};
        WriteBoard(entry.file, *entry.board);
    }
    for (const TAnalyseCase& entry : cases) {
        SCOPED_TRACE(entry.file);
        std::vector<std::string> arguments = {"analyse", entry.file, "--json"};
        // With no --max-gens the slow path runs 100000 generations, so these cases also pin the
        // tool's default budget.
        const std::int64_t budget = entry.budget == 0 ? 100000 : entry.budget;
        if (entry.budget != 0) arguments.insert(arguments.end(), {"--max-gens", std::to_string(entry.budget)});
        arguments.insert(arguments.end(), entry.options.begin(), entry.options.end());
        const TToolRun run = Run(arguments);
        ASSERT_EQ(run.status, 0) << run.err;
        TBoardState start = *entry.board;
        start.rules = entry.slowRules;
        const TFateAnalysis slow = SlowFate(start, budget);
        const bool none = slow.fate.kind == TFateKind::None;
        // populations is indexed by generation, with the start at 0. A found cycle is reported by
        // its population at T, an unfinished search by the last one reached.
        const std::int32_t population =
            none ? slow.populations.back() : slow.populations[static_cast<std::size_t>(slow.fate.transient)];
        EXPECT_EQ(JsonValue(run.out, "file"), "\"" + entry.file + "\"");
        EXPECT_EQ(JsonValue(run.out, "fate"), KindName(slow.fate.kind));
        EXPECT_EQ(JsonValue(run.out, "transient"), none ? "null" : std::to_string(slow.fate.transient));
        EXPECT_EQ(JsonValue(run.out, "period"), none ? "null" : std::to_string(slow.fate.period));
        EXPECT_EQ(JsonValue(run.out, "population"), std::to_string(population));
        // Generations past T + P only repeat earlier populations, so the extremes agree even where
        // the tool examined more generations than the slow path.
        EXPECT_EQ(JsonValue(run.out, "min_population"),
                  std::to_string(*std::min_element(slow.populations.begin(), slow.populations.end())));
        EXPECT_EQ(JsonValue(run.out, "max_population"),
                  std::to_string(*std::max_element(slow.populations.begin(), slow.populations.end())));
        // The tool may notice a cycle later than T + P but not before it, so only a range is
        // checked. With no cycle both bounds equal the budget, which makes the count exact.
        const std::int64_t examined = std::stoll(JsonValue(run.out, "generations"));
        EXPECT_GE(examined, none ? budget : slow.fate.transient + slow.fate.period);
        EXPECT_LE(examined, budget);
    }
}

TEST_F(FateCommands, AnalyseTextAndErrors) {
    WriteBoard("blinker.lfd", *Board(kDefaultRules, [](TBoardState& b) { PlacePlaintext(b, kBlinker, 9, 9); }));
    // The missing file sits between two good ones: it must turn the status to 1 without stopping
    // the analysis of the file after it.
    const TToolRun text = Run({"analyse", "blinker.lfd", "missing.lfd", "blinker.lfd", "--max-gens", "5"});
    EXPECT_EQ(text.status, 1);
    // Here the examined count is pinned exactly: 3, although T + P is 2. A change in how repeats
    // are detected can alter it.
    const std::string line = "blinker.lfd: oscillates, T 0, P 2, population 3 at T, least 3, most 3, 3 generations "
                             "examined\n";
    EXPECT_EQ(text.out, line + line);
    EXPECT_NE(text.err.find("missing.lfd"), std::string::npos) << text.err;
    // A blinker first repeats at generation 2, so a budget of 1 ends the search just short of it.
    const TToolRun none = Run({"analyse", "blinker.lfd", "--max-gens", "1"});
    EXPECT_EQ(none.out, "blinker.lfd: no repeat within 1 generations, population 3, least 3, most 3, 1 generations "
                        "examined\n");
    // Bad usage gives status 2, apart from the 1 of an unreadable file, and prints nothing to
    // stdout. B36/S23 wants birth on 6 without survival on 6, which none of the letters D, K and B
    // above expresses. The first entry spells out its type so that the list's element type can be
    // deduced.
    for (const std::vector<std::string>& usage :
         {std::vector<std::string>{"analyse", "blinker.lfd", "--max-gens", "-1"},
          {"analyse", "blinker.lfd", "--max-gens", "10000001"},
          {"analyse", "blinker.lfd", "--rule", "B36/S23"},
          {"analyse"}}) {
        const TToolRun run = Run(usage);
        EXPECT_EQ(run.status, 2) << usage.back() << ": " << run.err;
        EXPECT_EQ(run.out, "") << usage.back();
    }
}

// A file name is any bytes; the JSON line stays UTF-8, a byte of no UTF-8
// written as Python's surrogateescape reads it.
TEST_F(FateCommands, AnalyseJsonNamesAFileOfAnyBytesInUtf8) {
    const std::string name = "\xFF\xE3\x82\xBE.lfd"; // 0xFF, then U+30BE
    WriteBoard(name, *Board(kDefaultRules, [](TBoardState& b) { PlacePlaintext(b, kBlinker, 9, 9); }));
    const TToolRun run = Run({"analyse", name, "--json"});
    ASSERT_EQ(run.status, 0) << run.err;
    // 0xFF becomes the lone surrogate 0xDC00 + 0xFF = 0xDCFF, written as an escape, while the
    // valid three-byte sequence passes through unescaped.
    EXPECT_EQ(JsonValue(run.out, "file"), "\"\\udcff\xE3\x82\xBE.lfd\"");
}

// N around where the cycle starts, and whole periods plus a remainder on;
// then far beyond, where the record's counter wraps but the summary does not.
TEST_F(FateCommands, RunSkipsCyclesExactly) {
    auto start = Gun();
    // A start other than 0 shows that -n counts steps from the file's generation, not up to an
    // absolute one.
    start->generation = 5;
    WriteBoard("gun.lfd", *start);
    const TFateAnalysis slow = SlowFate(*start, 100000);
    ASSERT_EQ(slow.fate.kind, TFateKind::Oscillates);
    const std::int64_t t = slow.fate.transient;
    const std::int64_t p = slow.fate.period;
    // Must ascend, since plain is only ever stepped forward. With T = 10 and P = 4 the targets
    // would be 9, 10, 11, 14, 19 and 33.
    const std::vector<std::int64_t> targets = {t - 1, t, t + 1, t + p, t + 2 * p + 1, t + 5 * p + p - 1};
    auto plain = std::make_unique<TBoardState>(*start);
    std::int64_t done = 0;
    for (const std::int64_t n : targets) {
        SCOPED_TRACE(n);
        for (; done < n; ++done) StepGeneration(*plain, plain->rules, TTopology::Wall);
        const TToolRun run = Run({"run", "gun.lfd", "-n", std::to_string(n), "-o", "out.lfd"});
        ASSERT_EQ(run.status, 0) << run.err;
        const auto fast = ReadBoard("out.lfd");
        EXPECT_EQ(fast->cells, plain->cells);
        // Cells alone would not be enough: T and T + P hold the same cells, but one is reached
        // from the transient and the other from the end of the cycle, so the previous states can
        // differ.
        EXPECT_EQ(fast->prevCells, plain->prevCells);
        EXPECT_EQ(fast->generation, plain->generation);
        EXPECT_EQ(run.out, "generation " + std::to_string(5 + n) + ", population " +
                               std::to_string(CountLive(plain->cells)) + "\n");
    }
    const std::int64_t far = 1'000'000'000'000'000'000;
    const TToolRun run = Run({"run", "gun.lfd", "-n", std::to_string(far), "-o", "out.lfd"});
    ASSERT_EQ(run.status, 0) << run.err;
    // Folds the far generation back into the first cycle: with T = 10 and P = 4, (10^18 - 10) % 4
    // is 2, giving phase 12.
    const auto phase = static_cast<std::size_t>(t + (far - t) % p);
    // The summary tells the generation the file holds, where the counter has
    // wrapped; the warning the generation reached.
    const auto written = static_cast<std::int32_t>(static_cast<std::uint32_t>(static_cast<std::uint64_t>(far + 5)));
    // The low 32 bits of 10^18 + 5 read as a signed number give -1486618619.
    EXPECT_EQ(ReadBoard("out.lfd")->generation, written);
    EXPECT_EQ(run.out, "generation " + std::to_string(written) + ", population " +
                           std::to_string(slow.populations[phase]) + "\n");
    EXPECT_NE(run.err.find("generation 1000000000000000005 is past 2147483647"), std::string::npos) << run.err;
    // One more step is refused as bad usage, so 10^18 is the largest -n accepted.
    EXPECT_EQ(Run({"run", "gun.lfd", "-n", std::to_string(far + 1), "-o", "out.lfd"}).status, 2);
}

TEST_F(FateCommands, PlotWritesNumbersAndCharts) {
    WriteBoard("gun.lfd", *Gun());
    const TFateAnalysis slow = SlowFate(*Gun(), 100000);
    const std::int64_t end = slow.fate.transient + slow.fate.period;
    // Beyond T + P the populations go round the cycle.
    const std::int64_t n = end + 100;
    std::string csv = "generation,population\n";
    for (std::int64_t g = 0; g <= n; ++g) {
        // The slow path need only supply generations below T + P. With T = 10 and P = 4,
        // generation 15 takes the population of 10 + 5 % 4 = 11.
        const std::int64_t phase = g < end ? g : slow.fate.transient + (g - slow.fate.transient) % slow.fate.period;
        csv += std::to_string(g) + "," + std::to_string(slow.populations[static_cast<std::size_t>(phase)]) + "\n";
    }
    ASSERT_EQ(Run({"plot", "gun.lfd", "-n", std::to_string(n), "-o", "gun.csv"}).status, 0);
    EXPECT_EQ(ReadText(dir / "gun.csv"), csv);

    const std::string mark = "T = " + std::to_string(slow.fate.transient) + ", P = " + std::to_string(slow.fate.period);
    // The second plot stops one generation before the first repeat, so the mark must be there for
    // n and gone for end - 1.
    for (const std::int64_t last : {n, end - 1}) {
        SCOPED_TRACE(last);
        ASSERT_EQ(Run({"plot", "gun.lfd", "-n", std::to_string(last), "-o", "gun.svg"}).status, 0);
        const std::string svg = ReadText(dir / "gun.svg");
        EXPECT_NE(svg.find("<svg"), std::string::npos);
        EXPECT_NE(svg.find(">generation<"), std::string::npos);
        EXPECT_NE(svg.find(">population<"), std::string::npos);
        // Marked only when the repeat lies within the plot.
        EXPECT_EQ(svg.find(mark) != std::string::npos, last >= end);
    }
    // Output to "-" has no extension to tell the format, so --to supplies it; the next run checks
    // that an upper-case extension is recognised.
    ASSERT_EQ(Run({"plot", "gun.lfd", "-n", "50", "-o", "-", "--to", "png"}).status, 0);
    ASSERT_EQ(Run({"plot", "gun.lfd", "-n", "50", "-o", "gun.PNG"}).status, 0);
    const QImage chart(QString::fromStdString((dir / "gun.PNG").string()));
    EXPECT_EQ(chart.size(), QSize(800, 500));
    // Column 80 is where the vertical axis stands in an 800 by 500 chart, so a change of the left
    // margin needs a new coordinate here.
    EXPECT_NE(chart.pixel(400, 250), chart.pixel(80, 250)); // the axis is drawn

    // An unknown extension, or an unknown --to even beside a good extension, is bad usage. It must
    // be refused before the output file is created.
    EXPECT_EQ(Run({"plot", "gun.lfd", "-n", "50", "-o", "gun.txt"}).status, 2);
    EXPECT_EQ(Run({"plot", "gun.lfd", "-n", "50", "-o", "gun.png", "--to", "gif"}).status, 2);
    EXPECT_FALSE(fs::exists(dir / "gun.txt"));
}

} // namespace
