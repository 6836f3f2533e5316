// SPDX-License-Identifier: GPL-3.0-or-later
// What counting objects adds to the census: the soups of every rule (or of
// every Nth, from ZOLTEMIA_BENCH_RULE_STRIDE) x 8 soups with a cap of 1,000
// generations, run as a census worker runs them, with and without taking
// each final cycle apart into objects. One thread, no database, so that the
// ratio is the work alone. On the instruction set the step picks here and on
// AVX2 where that is another.
#include <benchmark/benchmark.h>
#include <hwy/targets.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "aggregate_reporter.h"
#include "census/census_run.h"
#include "engine/generation.h"
#include "engine/rule_number.h"
#include "step_targets.h"

namespace {

constexpr std::int64_t kSoups = 8;
constexpr std::int64_t kCap = 1000;
constexpr int kRepetitions = 5;

std::vector<TCensusUnit> SampledUnits() {
    const char* stride = std::getenv("ZOLTEMIA_BENCH_RULE_STRIDE");
    const std::int32_t every = stride != nullptr ? std::max(1, std::atoi(stride)) : 1;
    std::vector<std::int32_t> rules;
    for (std::int32_t rule = 0; rule < kRuleNumbers; rule += every) rules.push_back(rule);
    return CensusUnits(rules, "zoltemia", 0, kSoups - 1, kSoups, {});
}

void CensusOfSampledRules(benchmark::State& state, bool objects, std::int64_t target) {
    static const std::vector<TCensusUnit> units = SampledUnits();
    hwy::SetSupportedTargetsForTest(target);
    TSoupRunner runner(kCap, TTopology::Wall);
    std::int64_t found = 0;
    for (auto _ : state) {
        for (const TCensusUnit& unit : units) {
            const TUnitResult result = RunUnit(unit, runner, objects);
            for (const TSoupFate& fate : result.fates) found += static_cast<std::int64_t>(fate.objects.size());
        }
    }
    benchmark::DoNotOptimize(found);
    state.counters["rules"] = static_cast<double>(units.size());
    state.counters["soups/s"] =
        benchmark::Counter(static_cast<double>(units.size() * kSoups), benchmark::Counter::kIsIterationInvariantRate);
    state.SetLabel(StepInstructionSet());
    hwy::SetSupportedTargetsForTest(0);
}

std::string Name(const std::string& target, bool objects) {
    return "census on " + target + "/objects:" + (objects ? "1" : "0");
}

// The console table as usual, then with / without objects for every
// instruction set, from the least and the median of the repetitions.
class TObjectsSummary : public TAggregateReporter {
public:
    void PrintRatios(const std::vector<std::string>& targets) const {
        std::printf("\nseconds (CPU time) of %d repetitions, least and median, and what the objects add\n",
                    kRepetitions);
        for (const std::string& target : targets) {
            for (const char* statistic : {"min", "median"}) {
                // A filter may have left out either.
                const std::optional<double> without = Find(statistic, Name(target, false));
                const std::optional<double> with = Find(statistic, Name(target, true));
                if (!without || !with || *without <= 0.0) continue;
                std::printf("%-8s %-6s without %7.2f  with %7.2f  +%.1f %%\n", target.c_str(), statistic, *without,
                            *with, (*with / *without - 1.0) * 100.0);
            }
        }
    }
};

} // namespace

int main(int argc, char** argv) {
    if (!InitializeInterleaved(argc, argv)) return 1;
    const std::vector<std::pair<std::string, std::int64_t>> targets = StepTargets();
    std::vector<std::string> names;
    for (const auto& [name, target] : targets) {
        names.push_back(name);
        for (const bool objects : {false, true}) {
            benchmark::RegisterBenchmark(Name(name, objects).c_str(), CensusOfSampledRules, objects, target)
                ->Unit(benchmark::kSecond)
                ->Iterations(1)
                ->Repetitions(kRepetitions)
                ->ComputeStatistics("min", Least)
                ->ReportAggregatesOnly(true);
        }
    }
    TObjectsSummary reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    reporter.PrintRatios(names);
    benchmark::Shutdown();
    return 0;
}
