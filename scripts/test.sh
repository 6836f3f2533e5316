#!/usr/bin/env bash
# Builds and runs the whole test suite twice: an optimised build, then one under
# AddressSanitizer and UndefinedBehaviorSanitizer. Warnings fail the build.
source "$(dirname "${BASH_SOURCE[0]}")/common.sh"

ensure_packages "${BUILD_PACKAGES[@]}" "${RUNTIME_PACKAGES[@]}" "${TEST_PACKAGES[@]}"

ensure_runtime_dir
export QT_QPA_PLATFORM=offscreen
export ASAN_OPTIONS="halt_on_error=1:abort_on_error=1:detect_leaks=1"
export UBSAN_OPTIONS="halt_on_error=1:print_stacktrace=1"
export LSAN_OPTIONS="suppressions=$ROOT/tests/lsan.supp:print_suppressions=0"
jobs="$(nproc)"

run_suite() {
  local name="$1"
  shift
  echo "== $name build"
  configure_build "$ROOT/$name" -DZOLTEMIA_WERROR=ON "$@"
  cmake --build "$ROOT/$name" -j "$jobs"
  ctest --test-dir "$ROOT/$name" --output-on-failure -j "$jobs" --timeout 600
}

run_suite build -DCMAKE_BUILD_TYPE=Release
run_suite build-asan -DCMAKE_BUILD_TYPE=Debug -DZOLTEMIA_SANITIZE=address,undefined -DZOLTEMIA_BENCH=OFF
