#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Builds and runs the whole test suite twice: an optimised build with gcc, then
# clang's build under AddressSanitizer and UndefinedBehaviorSanitizer, which
# holds the fuzzers too. A third build runs the auto-run stress test under
# ThreadSanitizer; then every fuzzer runs for a while (scripts/fuzz.sh, on the
# sanitizer build already made). Warnings fail the build.
source "$(dirname "${BASH_SOURCE[0]}")/common.sh"

ensure_packages "${BUILD_PACKAGES[@]}" "${RUNTIME_PACKAGES[@]}" "${TEST_PACKAGES[@]}"

# One code style, kept by the formatter: fails first, before any build.
bash "$ROOT/scripts/check-format.sh"

ensure_runtime_dir
export QT_QPA_PLATFORM=offscreen
export ASAN_OPTIONS="halt_on_error=1:abort_on_error=1:detect_leaks=1"
export UBSAN_OPTIONS="halt_on_error=1:print_stacktrace=1"
export LSAN_OPTIONS="suppressions=$ROOT/tests/lsan.supp:print_suppressions=0"
jobs="$(nproc)"

# Each leg's heading says when it started, so a slow leg shows in the log.
leg() { echo "== $* (at $((SECONDS / 60)) min $((SECONDS % 60)) s)"; }

run_suite() {
  local name="$1"
  leg "$name build"
  cmake --build "$ROOT/$name" -j "$jobs"
  # --no-tests=error here and below: a lost label or test target must not pass
  # as an empty success.
  leg "$name tests"
  ctest --test-dir "$ROOT/$name" --output-on-failure --no-tests=error -j "$jobs" --timeout 600
}

# The optimised build is the one packaged at the end, so the tree is built
# twice, not three times. The benchmarks are scripts/bench.sh's, not built here.
# The tested trees are unity builds: a batch of sources compiles the headers and
# their inline functions once, not once per source.
configure_release_build "$ROOT/build" -DZOLTEMIA_WERROR=ON -DZOLTEMIA_BENCH=OFF -DCMAKE_UNITY_BUILD=ON

# Every file compiled on its own, as a plain build compiles it (the trees below
# are unity builds, which would hide a missing include). It parses only, at
# the lowest priority, beside the builds and tests, in the processor time they
# leave; its verdict is awaited before the fuzzers. The sources that open a
# unity batch of the optimised tree are compiled alone there, so it starts
# once that tree is configured and leaves them out. It parses every header and
# every source but the tests' own: those are half its cost, and every script
# builds them in unity trees only.
leg "standalone compile check (starts in the background)"
mkdir -p "$ROOT/build-standalone"
standalone_log="$ROOT/build-standalone/check.log"
# A process group of its own (job control on for this one start), so that a
# leg failing before the verdict ends the check with all its compilers. Not a
# session of its own: the kernel shares the processor fairly between sessions
# (autogroups), whatever their priority, and the builds would wait for it.
set -m
STANDALONE_SOURCES="src bench fuzz" nice -n 19 bash "$ROOT/scripts/check-standalone.sh" "$ROOT/build" \
  >"$standalone_log" 2>&1 &
standalone=$!
set +m
trap 'kill -- "-$standalone" 2>/dev/null || true' EXIT

run_suite build
configure_sanitizer_build
run_suite build-fuzz

# Only the stress test runs under ThreadSanitizer; Qt itself is not instrumented,
# so the suppressions cover what TSan cannot see inside it. Line tables (-g1)
# are all its reports need.
leg "build-tsan build (stress test)"
configure_build "$ROOT/build-tsan" -DZOLTEMIA_WERROR=ON -DCMAKE_BUILD_TYPE=Debug -DZOLTEMIA_SANITIZE=thread \
  -DZOLTEMIA_BENCH=OFF -DCMAKE_UNITY_BUILD=ON -DCMAKE_CXX_FLAGS_DEBUG=-g1
cmake --build "$ROOT/build-tsan" -j "$jobs" --target run_stress_test
TSAN_OPTIONS="halt_on_error=1 second_deadlock_stack=1 suppressions=$ROOT/tests/tsan.supp" \
  ctest --test-dir "$ROOT/build-tsan" --output-on-failure --no-tests=error -L stress -j "$jobs" --timeout 600

leg "standalone compile check (its verdict)"
if ! wait "$standalone"; then
  cat "$standalone_log"
  exit 1
fi
tail -n 1 "$standalone_log"

leg "fuzzers"
bash "$ROOT/scripts/fuzz.sh"

# The Debian package, its lintian report and what it installs.
leg "Debian package check"
ZOLTEMIA_PACKAGE_BUILD="$ROOT/build" bash "$ROOT/scripts/check-package.sh"
leg "all passed"
