// SPDX-License-Identifier: GPL-3.0-or-later
// What identify costs for a 32 x 32 Life soup in the middle of the board:
// taking its final cycle apart and naming the objects, and the whole survey
// from the soup (fate first, then the objects).
#include <benchmark/benchmark.h>

#include <cstdint>
#include <random>

#include "engine/fate_analysis.h"
#include "engine/generation.h"
#include "engine/object_separation.h"
#include "engine/packed_board.h"

namespace {

TPackedBoard Soup(std::uint32_t seed) {
    TCellGrid cells{};
    std::mt19937 rng(seed);
    std::bernoulli_distribution alive(0.5);
    for (std::int32_t x = 32; x < 64; ++x) {
        for (std::int32_t y = 32; y < 64; ++y) cells[CellIndex(x, y)] = alive(rng) ? cellAlive : cellDead;
    }
    return PackBoard(cells);
}

void BM_SeparateFinalBoard(benchmark::State& state) {
    const TPackedBoard soup = Soup(static_cast<std::uint32_t>(state.range(0)));
    const TFate fate = AnalyseFate(soup, kDefaultRules, kDefaultFateBudget, TTopology::Wall).fate;
    TPackedBoard onCycle = soup;
    const TRuleActions actions = RuleActions(kDefaultRules);
    for (std::int64_t t = 0; t < fate.transient; ++t) StepPacked(onCycle, actions, TTopology::Wall);
    std::size_t objects = 0;
    for (auto _ : state) {
        objects = SeparateObjects(onCycle, kDefaultRules, fate.period).size();
        benchmark::DoNotOptimize(objects);
    }
    state.counters["period"] = static_cast<double>(fate.period);
    state.counters["objects"] = static_cast<double>(objects);
    state.SetLabel(StepInstructionSet());
}
BENCHMARK(BM_SeparateFinalBoard)->DenseRange(1, 6)->Unit(benchmark::kMillisecond);

void BM_SurveySoup(benchmark::State& state) {
    const TPackedBoard soup = Soup(static_cast<std::uint32_t>(state.range(0)));
    for (auto _ : state) {
        const TObjectSurvey survey = SurveyObjects(soup, kDefaultRules, kDefaultFateBudget, TTopology::Wall);
        benchmark::DoNotOptimize(survey.objects.data());
    }
    state.SetLabel(StepInstructionSet());
}
BENCHMARK(BM_SurveySoup)->DenseRange(1, 6)->Unit(benchmark::kMillisecond);

} // namespace
