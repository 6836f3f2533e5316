#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Builds the optimised benchmarks, runs the census of every rule beside
# bgolly and beside zoltemia-census on a LocalCluster, the step on the torus beside the step against the wall, then the
# generation step side by side with the reference step and Golly's bgolly. Extra arguments go to the step's benchmark program (e.g.
# --benchmark_filter=chaotic).
source "$(dirname "${BASH_SOURCE[0]}")/common.sh"

ensure_packages "${BUILD_PACKAGES[@]}" "${RUNTIME_PACKAGES[@]}" "${BENCH_PACKAGES[@]}"

configure_build "$ROOT/build" -DCMAKE_BUILD_TYPE=Release -DZOLTEMIA_BENCH=ON
cmake --build "$ROOT/build" --target step_bench torus_bench census_bench zoltemia-cli zoltemia_python -j "$(nproc)"
"$ROOT/build/bench/census_bench"
"$ROOT/build/bench/torus_bench"
for soups in 0..7 0..31; do
  PYTHONPATH="$ROOT/build/python" /usr/bin/python3 "$ROOT/bench/census_dask_bench.py" --soups "$soups" --rounds 2 \
    "$ROOT/build/zoltemia-cli" "$ROOT/src/python/zoltemia_census.py"
done
exec "$ROOT/build/bench/step_bench" "$@"
