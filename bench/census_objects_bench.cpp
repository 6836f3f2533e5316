// SPDX-License-Identifier: GPL-3.0-or-later
// What counting objects adds to the census: the soups of every rule (or of
// every Nth, from ZOLTEMIA_BENCH_RULE_STRIDE) x 8 soups with a cap of 1,000
// generations, run as a census worker runs them, with and without taking
// each final cycle apart into objects. One thread, no database, so that the
// ratio is the work alone.
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <vector>

#include "census/census_run.h"
#include "engine/generation.h"
#include "engine/rule_number.h"

namespace {

constexpr std::int64_t kSoups = 8;
constexpr std::int64_t kCap = 1000;

std::vector<TCensusUnit> SampledUnits() {
    const char* stride = std::getenv("ZOLTEMIA_BENCH_RULE_STRIDE");
    const std::int32_t every = stride != nullptr ? std::max(1, std::atoi(stride)) : 1;
    std::vector<std::int32_t> rules;
    for (std::int32_t rule = 0; rule < kRuleNumbers; rule += every) rules.push_back(rule);
    return CensusUnits(rules, "zoltemia", 0, kSoups - 1, kSoups, {});
}

void BM_CensusOfSampledRules(benchmark::State& state) {
    const bool objects = state.range(0) != 0;
    static const std::vector<TCensusUnit> units = SampledUnits();
    TSoupRunner runner(kCap);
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
}
BENCHMARK(BM_CensusOfSampledRules)->ArgName("objects")->Arg(0)->Arg(1)->Unit(benchmark::kSecond)->Iterations(1);

} // namespace
