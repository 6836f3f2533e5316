// SPDX-License-Identifier: GPL-3.0-or-later
#include "step_targets.h"

#include <benchmark/benchmark.h>
#include <hwy/targets.h>

#include "engine/generation.h"

// Lists the instruction sets to bench, the step's own pick first, and starts Google Benchmark on a
// copy of the argument list.
std::vector<std::pair<std::string, std::int64_t>> StepTargets() {
    std::vector<std::pair<std::string, std::int64_t>> targets = {{StepInstructionSet(), 0}};
    for (const std::int64_t target : hwy::SupportedAndGeneratedTargets()) {
        // On a machine where the step already picks AVX2, the list stays at one entry.
        if (target == HWY_AVX2 && targets.front().first != hwy::TargetName(target))
            targets.emplace_back(hwy::TargetName(target), target);
    }
    return targets;
}

bool InitializeInterleaved(int argc, char** argv) {
    std::vector<char*> args(argv, argv + argc);
    std::string interleave = "--benchmark_enable_random_interleaving=true";
    // Goes right after the program name, so argc must be at least 1.
    args.insert(args.begin() + 1, interleave.data());
    int count = static_cast<int>(args.size());
    // Strips the flags it recognises and lowers count, leaving the unknown ones to report.
    benchmark::Initialize(&count, args.data());
    return !benchmark::ReportUnrecognizedArguments(count, args.data());
}
