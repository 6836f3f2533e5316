// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// What the step benchmarks share: the instruction sets they run the step on,
// and Google Benchmark started with its repetitions interleaved at random, so
// that a change of load on a shared machine falls on every benchmark alike.

#include <cstdint>
#include <string>
#include <utility>
#include <vector>

// The step's own choice here (target 0, no forcing), and AVX2 forced when
// the processor has more: a name and a Highway target each.
std::vector<std::pair<std::string, std::int64_t>> StepTargets();

// benchmark::Initialize with --benchmark_enable_random_interleaving=true
// before the command line's own flags, which still win. False, after saying
// so, for flags it does not know.
bool InitializeInterleaved(int argc, char** argv);
