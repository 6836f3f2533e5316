// SPDX-License-Identifier: GPL-3.0-or-later
// The step on the torus side by side with the step against the wall, on the
// same boards in one run: the record step and the packed step, on the
// instruction set the step picks here and on AVX2 where that is another.

#include <benchmark/benchmark.h>
#include <hwy/targets.h>

#include <algorithm>
#include <cstdio>
#include <functional>
#include <map>
#include <optional>
#include <memory>
#include <random>
#include <string>
#include <utility>
#include <vector>

#include "aggregate_reporter.h"
#include "boards.h"
#include "engine/board_state.h"
#include "engine/generation.h"
#include "engine/packed_board.h"
#include "engine/topology.h"
#include "step_targets.h"

namespace {

// A third of the cells alive at random under the classic rule.
std::unique_ptr<TBoardState> ClassicSoup() {
    auto board = std::make_unique<TBoardState>();
    std::mt19937 random(20261218u);
    std::bernoulli_distribution alive(0.35);
    for (auto& cell : board->cells) cell = alive(random) ? cellAlive : cellDead;
    board->rules = kDefaultRules;
    return board;
}

struct TBoardKind {
    std::string name;
    std::function<std::unique_ptr<TBoardState>()> make;
};

const std::vector<TBoardKind> kBoards = {
    {"busy", BusyBoard},
    {"classic", ClassicSoup},
    {"quiet", QuietBoard},
};

// Successive generations of one board: it is not reset between iterations.
void RecordBench(benchmark::State& state, const TBoardKind& kind, TTopology topology, std::int64_t target) {
    hwy::SetSupportedTargetsForTest(target);
    auto board = kind.make();
    for (auto _ : state) {
        StepGeneration(*board, board->rules, topology);
        benchmark::DoNotOptimize(board->cells.data());
        benchmark::ClobberMemory();
    }
    hwy::SetSupportedTargetsForTest(0);
}

void PackedBench(benchmark::State& state, const TBoardKind& kind, TTopology topology, std::int64_t target) {
    hwy::SetSupportedTargetsForTest(target);
    const auto start = kind.make();
    const TRuleActions actions = RuleActions(start->rules);
    TPackedBoard board = PackBoard(start->cells);
    for (auto _ : state) {
        StepPacked(board, actions, topology);
        benchmark::DoNotOptimize(&board);
        benchmark::ClobberMemory();
    }
    hwy::SetSupportedTargetsForTest(0);
}

// Many short repetitions. On a busy machine other work only ever adds time:
// the least of them is the step's own cost, their median the typical one.
constexpr int kRepetitions = 15;

using TStepBench = void (*)(benchmark::State&, const TBoardKind&, TTopology, std::int64_t);
const std::pair<const char*, TStepBench> kSteps[] = {{"record", RecordBench}, {"packed", PackedBench}};

std::string Name(const char* step, const std::string& target, TTopology topology, const TBoardKind& kind) {
    return std::string(step) + " on " + target + "/" + TopologyName(topology) + "/" + kind.name;
}

// The console table as usual, then torus / wall for every step, instruction
// set and board, from the medians of the repetitions.
class TTorusSummary : public TAggregateReporter {
public:
    void PrintRatios(const std::vector<std::string>& targets) const {
        std::printf("\nµs per generation (CPU time) of %d repetitions, least and median, and the torus's cost\n",
                    kRepetitions);
        std::printf("%-7s %-6s %-8s %9s %9s %10s %9s %9s %10s\n", "step", "on", "board", "wall min", "torus min",
                    "torus/wall", "wall med", "torus med", "torus/wall");
        for (const auto& [step, bench] : kSteps) {
            for (const std::string& target : targets) {
                for (const TBoardKind& kind : kBoards) {
                    const std::string wall = Name(step, target, TTopology::Wall, kind);
                    const std::string torus = Name(step, target, TTopology::Torus, kind);
                    std::printf("%-7s %-6s %-8s", step, target.c_str(), kind.name.c_str());
                    for (const char* statistic : {"min", "median"}) {
                        const auto w = Find(statistic, wall);
                        const auto t = Find(statistic, torus);
                        if (w && t && *w > 0) {
                            std::printf(" %9.3f %9.3f %9.3fx", *w, *t, *t / *w);
                        } else {
                            std::printf(" %9s %9s %10s", "-", "-", "-");
                        }
                    }
                    std::printf("\n");
                }
            }
        }
    }
};

} // namespace

int main(int argc, char** argv) {
    // Wall and torus alike meet whatever load the machine has.
    if (!InitializeInterleaved(argc, argv)) return 1;
    const std::vector<std::pair<std::string, std::int64_t>> targets = StepTargets();
    std::printf("The step runs on %s here\n", StepInstructionSet());

    std::vector<std::string> names;
    for (const auto& [name, target] : targets) {
        names.push_back(name);
        for (const TBoardKind& kind : kBoards) {
            // Wall and torus one after the other, so that both meet the same load.
            for (const auto& [step, bench] : kSteps) {
                for (const TTopology topology : {TTopology::Wall, TTopology::Torus}) {
                    benchmark::RegisterBenchmark(Name(step, name, topology, kind).c_str(), bench, kind, topology,
                                                 target)
                        ->Unit(benchmark::kMicrosecond)
                        ->Repetitions(kRepetitions)
                        ->ComputeStatistics("min", Least)
                        ->ReportAggregatesOnly(true);
                }
            }
        }
    }

    TTorusSummary summary;
    benchmark::RunSpecifiedBenchmarks(&summary);
    summary.PrintRatios(names);
    benchmark::Shutdown();
    return 0;
}
