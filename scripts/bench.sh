#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Builds the optimised benchmarks, runs the census of every rule beside
# bgolly, then the generation step side by side with the reference step and
# Golly's bgolly. Extra arguments go to the step's benchmark program (e.g.
# --benchmark_filter=chaotic).
source "$(dirname "${BASH_SOURCE[0]}")/common.sh"

ensure_packages "${BUILD_PACKAGES[@]}" "${BENCH_PACKAGES[@]}"

configure_build "$ROOT/build" -DCMAKE_BUILD_TYPE=Release
cmake --build "$ROOT/build" --target step_bench census_bench -j "$(nproc)"
"$ROOT/build/bench/census_bench"
exec "$ROOT/build/bench/step_bench" "$@"
