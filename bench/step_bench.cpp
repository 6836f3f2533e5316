// SPDX-License-Identifier: GPL-3.0-or-later
// The generation step side by side in one run: the plain reference step, the
// fast step on the instruction set it picks here (and on every other one it was
// compiled for), and Golly's QuickLife through bgolly on the same boards.

#include <benchmark/benchmark.h>
#include <hwy/targets.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <memory>
#include <optional>
#include <random>
#include <sstream>
#include <string>
#include <vector>

#include "bgolly.h"
#include "engine/board_state.h"
#include "engine/fate.h"
#include "engine/generation.h"
#include "engine/packed_board.h"
#include "engine/repeat_finder.h"
#include "life_rle.h"
#include "reference_step.h"

namespace {

namespace fs = std::filesystem;

constexpr std::int32_t B = ruleBirth, D = ruleDeath;

struct TSoup {
    std::string name;
    TRuleTable rules;
    double density; // share of live cells at the start
};

// The chaotic rule (birth on an odd count, death on an even one) never settles.
const std::vector<TSoup> kSoups = {
    {"chaotic", {D, B, D, B, D, B, D, B, D}, 0.5},
    {"classic", kDefaultRules, 0.5},
    {"empty", kDefaultRules, 0.0},
};

std::unique_ptr<TBoardState> StartBoard(const TSoup& soup) {
    auto board = std::make_unique<TBoardState>();
    std::mt19937 rng(12345u);
    std::bernoulli_distribution alive(soup.density);
    for (auto& cell : board->cells) cell = alive(rng) ? cellAlive : cellDead;
    board->rules = soup.rules;
    return board;
}

// The same rule for Golly on a bounded plane the size of the board: it is born
// on a birth count and survives on a birth or keep count.
std::string GollyRule(const TRuleTable& rules) {
    std::string born = "B";
    std::string survives = "/S";
    for (std::int32_t n = 0; n < kRuleCount; ++n) {
        const std::int32_t code = rules[static_cast<std::size_t>(n)];
        if (code == ruleBirth) born += std::to_string(n);
        if (code == ruleBirth || code == ruleKeep) survives += std::to_string(n);
    }
    return born + survives + ":P" + std::to_string(kBoardSide) + "," + std::to_string(kBoardSide);
}

using TStep = void (*)(TBoardState&, const TRuleTable&);

// The fast step on the board's own walled plane.
void FastStep(TBoardState& board, const TRuleTable& rules) { StepGeneration(board, rules, TTopology::Wall); }

// Successive generations of one board: it is not reset between iterations.
void StepBench(benchmark::State& state, TStep step, const TSoup& soup, std::int64_t target) {
    if (target != 0) hwy::SetSupportedTargetsForTest(target);
    auto board = StartBoard(soup);
    for (auto _ : state) {
        step(*board, soup.rules);
        benchmark::DoNotOptimize(board->cells.data());
        benchmark::ClobberMemory();
    }
    if (target != 0) hwy::SetSupportedTargetsForTest(0);
}

// The packed step the headless commands use; with `track`, also the cycle
// check a run or an analysis makes every generation.
void PackedBench(benchmark::State& state, const TSoup& soup, bool track, std::int64_t target) {
    if (target != 0) hwy::SetSupportedTargetsForTest(target);
    const TRuleActions actions = RuleActions(soup.rules);
    TPackedBoard board = PackBoard(StartBoard(soup)->cells);
    std::optional<TFateTracker> tracker;
    if (track) tracker.emplace(board, soup.rules, TTopology::Wall);
    for (auto _ : state) {
        StepPacked(board, actions, TTopology::Wall);
        // A run stops watching once it has found the cycle (and skips it).
        if (track && !tracker->Repeats()) tracker->Observe(board);
        benchmark::DoNotOptimize(&board);
        benchmark::ClobberMemory();
    }
    if (target != 0) hwy::SetSupportedTargetsForTest(0);
}

// The packed step with the check a window makes every generation of a run:
// the repeat finder, which must find the first repeat as it happens. It starts
// afresh every kWindowRun generations, so that its table fills as in a long run.
constexpr std::int64_t kWindowRun = 100'000;

void RepeatsBench(benchmark::State& state, const TSoup& soup) {
    const TRuleActions actions = RuleActions(soup.rules);
    TPackedBoard board = PackBoard(StartBoard(soup)->cells);
    auto finder = std::make_unique<TRepeatFinder>();
    finder->Restart(board, soup.rules, TTopology::Wall);
    for (auto _ : state) {
        StepPacked(board, actions, TTopology::Wall);
        if (!finder->Repeats()) finder->Observe(board);
        if (finder->Generation() == kWindowRun) finder->Restart(board, soup.rules, TTopology::Wall);
        benchmark::DoNotOptimize(&board);
        benchmark::ClobberMemory();
    }
}

// Scratch files for bgolly, removed at exit.
struct TScratch {
    fs::path folder;
    std::map<std::string, fs::path> patterns; // by soup name
    std::map<std::string, bool> agrees;       // bgolly gave our board
    ~TScratch() {
        std::error_code ignored;
        if (!folder.empty()) fs::remove_all(folder, ignored);
    }
};
TScratch scratch;

constexpr int kCheckGenerations = 200;
constexpr int kBgollyGenerations = 20000;

// bgolly's figure is only worth quoting if it computes the same board.
void CheckBgollyAgrees() {
    std::string folder = (fs::temp_directory_path() / "step-bench-XXXXXX").string();
    if (::mkdtemp(folder.data()) == nullptr) return;
    scratch.folder = folder;
    for (const TSoup& soup : kSoups) {
        const auto board = StartBoard(soup);
        const fs::path pattern = scratch.folder / (soup.name + ".rle");
        std::ofstream(pattern) << CellsToRle(board->cells, GollyRule(soup.rules));
        scratch.patterns[soup.name] = pattern;

        const fs::path result = scratch.folder / (soup.name + "-result.rle");
        const auto run = RunBgolly(pattern, kCheckGenerations, &result);
        for (int i = 0; i < kCheckGenerations; ++i) StepGeneration(*board, soup.rules, TTopology::Wall);
        std::stringstream text;
        text << std::ifstream(result).rdbuf();
        TCellGrid theirs{};
        const bool agrees = run && RleToCells(text.str(), theirs) && theirs == AlignedToCorner(board->cells);
        scratch.agrees[soup.name] = agrees;
        std::printf("bgolly %s our step after %d generations of the %s board (%s)\n",
                    agrees ? "agrees with" : "DOES NOT AGREE with", kCheckGenerations, soup.name.c_str(),
                    GollyRule(soup.rules).c_str());
    }
}

// Per generation: the difference between runs of N and 2N generations, so
// that bgolly's start-up and file reading drop out. The manual time is the
// wall time; the counter `cpu` is bgolly's own CPU time, in microseconds.
void BgollyBench(benchmark::State& state, const TSoup& soup) {
    if (!scratch.agrees[soup.name]) {
        state.SkipWithError("bgolly missing or disagreeing with our step");
        return;
    }
    const fs::path& pattern = scratch.patterns[soup.name];
    double cpuSeconds = 0;
    for (auto _ : state) {
        const auto once = RunBgolly(pattern, kBgollyGenerations);
        const auto twice = RunBgolly(pattern, 2 * kBgollyGenerations);
        if (!once || !twice) {
            state.SkipWithError("bgolly failed");
            return;
        }
        state.SetIterationTime((twice->wallSeconds - once->wallSeconds) / kBgollyGenerations);
        cpuSeconds += (twice->cpuSeconds - once->cpuSeconds) / kBgollyGenerations;
    }
    state.counters["cpu"] = benchmark::Counter(cpuSeconds * 1e6, benchmark::Counter::kAvgIterations);
}

// The console table as usual, then the figures side by side with their ratios.
class TSummary : public benchmark::ConsoleReporter {
public:
    void ReportRuns(const std::vector<Run>& runs) override {
        ConsoleReporter::ReportRuns(runs);
        for (const Run& run : runs) {
            // With repetitions, the median stands for them.
            const bool median = run.run_type == Run::RT_Aggregate && run.aggregate_name == "median";
            if (run.error_occurred || (run.run_type != Run::RT_Iteration && !median)) continue;
            const auto cpu = run.counters.find("cpu");
            micros_[run.run_name.function_name] =
                cpu != run.counters.end() ? double(cpu->second) : run.GetAdjustedCPUTime();
        }
    }

    void PrintRatios() const {
        std::printf("\nµs per generation (CPU time; bgolly: its own process, runs of %d and %d generations)\n",
                    kBgollyGenerations, 2 * kBgollyGenerations);
        std::printf("%-9s %10s %8s %8s %8s %8s %8s %15s %12s %12s %14s\n", "board", "reference", "fast", "packed",
                    "+cycle", "+repeats", "bgolly", "reference/fast", "bgolly/fast", "fast/packed", "bgolly/packed");
        for (const TSoup& soup : kSoups) {
            const auto reference = Find("reference/" + soup.name);
            const auto fast = Find("fast/" + soup.name);
            const auto packed = Find("packed/" + soup.name);
            const auto tracked = Find("packed+cycle/" + soup.name);
            const auto repeats = Find("packed+repeats/" + soup.name);
            const auto bgolly = Find("bgolly/" + soup.name);
            std::printf("%-9s %10s %8s %8s %8s %8s %8s %15s %12s %12s %14s\n", soup.name.c_str(),
                        Text(reference).c_str(), Text(fast).c_str(), Text(packed).c_str(), Text(tracked).c_str(),
                        Text(repeats).c_str(), Text(bgolly).c_str(), Ratio(reference, fast).c_str(),
                        Ratio(bgolly, fast).c_str(), Ratio(fast, packed).c_str(), Ratio(bgolly, packed).c_str());
        }
        for (const std::string check : {"cycle", "repeats"}) {
            std::printf("\nThe %s check on top of the packed step (+%s / packed - 1):", check.c_str(), check.c_str());
            for (const TSoup& soup : kSoups) {
                const auto packed = Find("packed/" + soup.name);
                const auto checked = Find("packed+" + check + "/" + soup.name);
                if (packed && checked && *packed > 0)
                    std::printf(" %s %+.0f%%", soup.name.c_str(), (*checked / *packed - 1) * 100);
            }
        }
        std::printf("\n");
        for (const std::string step : {"fast", "packed"}) {
            std::printf("\nThe %s step on each instruction set, chaotic board (µs per generation, CPU time):",
                        step.c_str());
            const std::string prefix = step + " on ";
            for (const auto& [name, micros] : micros_)
                if (name.rfind(prefix, 0) == 0)
                    std::printf(" %s %.2f", name.substr(prefix.size(), name.find('/') - prefix.size()).c_str(), micros);
        }
        std::printf("\n");
    }

private:
    std::optional<double> Find(const std::string& name) const {
        const auto found = micros_.find(name);
        if (found == micros_.end()) return std::nullopt;
        return found->second;
    }
    // A figure, or a dash where the benchmark did not run.
    static std::string Text(std::optional<double> value) {
        if (!value) return "-";
        char text[32];
        std::snprintf(text, sizeof text, "%.2f", *value);
        return text;
    }
    static std::string Ratio(std::optional<double> slow, std::optional<double> fast) {
        if (!slow || !fast || *fast <= 0) return "-";
        char text[32];
        std::snprintf(text, sizeof text, "%.1fx", *slow / *fast);
        return text;
    }
    std::map<std::string, double> micros_;
};

} // namespace

int main(int argc, char** argv) {
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;

    std::string compiled;
    for (const std::int64_t target : hwy::SupportedAndGeneratedTargets())
        compiled += std::string(" ") + hwy::TargetName(target);
    std::printf("The step runs on %s here (compiled, and supported by this processor:%s)\n", StepInstructionSet(),
                compiled.c_str());
    CheckBgollyAgrees();

    for (const TSoup& soup : kSoups) {
        benchmark::RegisterBenchmark(("reference/" + soup.name).c_str(), StepBench, ReferenceStep, soup, 0)
            ->Unit(benchmark::kMicrosecond);
        benchmark::RegisterBenchmark(("fast/" + soup.name).c_str(), StepBench, FastStep, soup, 0)
            ->Unit(benchmark::kMicrosecond);
        benchmark::RegisterBenchmark(("packed/" + soup.name).c_str(), PackedBench, soup, false, 0)
            ->Unit(benchmark::kMicrosecond);
        benchmark::RegisterBenchmark(("packed+cycle/" + soup.name).c_str(), PackedBench, soup, true, 0)
            ->Unit(benchmark::kMicrosecond);
        benchmark::RegisterBenchmark(("packed+repeats/" + soup.name).c_str(), RepeatsBench, soup)
            ->Unit(benchmark::kMicrosecond);
        benchmark::RegisterBenchmark(("bgolly/" + soup.name).c_str(), BgollyBench, soup)
            ->UseManualTime()
            ->Iterations(3)
            ->Unit(benchmark::kMicrosecond);
    }
    // What the other instruction sets would give, on the chaotic board.
    for (const std::int64_t target : hwy::SupportedAndGeneratedTargets()) {
        benchmark::RegisterBenchmark(("fast on " + std::string(hwy::TargetName(target)) + "/chaotic").c_str(),
                                     StepBench, FastStep, kSoups[0], target)
            ->Unit(benchmark::kMicrosecond);
        benchmark::RegisterBenchmark(("packed on " + std::string(hwy::TargetName(target)) + "/chaotic").c_str(),
                                     PackedBench, kSoups[0], false, target)
            ->Unit(benchmark::kMicrosecond);
    }

    TSummary summary;
    benchmark::RunSpecifiedBenchmarks(&summary);
    summary.PrintRatios();
    benchmark::Shutdown();
    return 0;
}
