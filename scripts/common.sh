# SPDX-License-Identifier: GPL-3.0-or-later
# Shared by run.sh and test.sh: installs the Debian packages the build lacks and
# configures a build folder.
set -euo pipefail

ROOT="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"

BUILD_PACKAGES=(cmake ninja-build g++ pkg-config libgtest-dev libbenchmark-dev libhwy-dev qt6-base-dev libx11-dev
  libcli11-dev libgif-dev qt6-svg-dev help2man dpkg-dev file
  libssl-dev libsqlite3-dev python3-dev pybind11-dev python3-numpy)
# The Python module imports numpy; zoltemia-census runs on Dask distributed.
RUNTIME_PACKAGES=(fonts-ipafont-gothic qt6-translations-l10n libhwy1 python3 python3-numpy python3-distributed)
# clang, libFuzzer and the symbolizer for the fuzzers' stacks; the formatter and git for
# the style check; the package check's tools; Golly's bgolly, the torus step's peer.
TEST_PACKAGES=(xvfb xauth util-linux mount clang-14 clang-format-14 libclang-rt-14-dev llvm-14 git
  lintian desktop-file-utils appstream shared-mime-info xdotool python3 golly)
# Golly's command-line simulator, the peer the generation step is measured against.
BENCH_PACKAGES=(golly)

ensure_packages() {
  local missing=()
  local package
  for package in "$@"; do
    dpkg-query -W -f='${Status}' "$package" 2>/dev/null | grep -q 'install ok installed' || missing+=("$package")
  done
  [ ${#missing[@]} -eq 0 ] && return 0
  echo "Installing: ${missing[*]}"
  local sudo=()
  [ "$(id -u)" -eq 0 ] || sudo=(sudo)
  export DEBIAN_FRONTEND=noninteractive
  # Wait for another apt (a second build on the same machine) instead of failing.
  local lock=(-o DPkg::Lock::Timeout=600)
  "${sudo[@]}" apt-get "${lock[@]}" update -qq
  "${sudo[@]}" apt-get "${lock[@]}" install -y -qq --no-install-recommends "${missing[@]}" >/dev/null
}

# configure_build DIR [cmake options...]
configure_build() {
  local dir="$1"
  shift
  cmake -S "$ROOT" -B "$dir" -G Ninja "$@" >/dev/null
}

# The optimised build as the Debian package is built: Debian's hardening
# flags, file names relative to the tree, and the atlas of every rule
# (cmake/Atlas.cmake). test.sh runs the tests on it and packages it too. The
# package is stripped, so the build makes no debug information (-g): it would
# take most of the compile time of the command-line tool for nothing.
configure_release_build() {
  local dir="$1"
  shift
  export DEB_BUILD_MAINT_OPTIONS=hardening=+all
  export DEB_CXXFLAGS_MAINT_STRIP=-g
  export DEB_BUILD_PATH="$ROOT"
  configure_build "$dir" -DCMAKE_BUILD_TYPE=Release -DZOLTEMIA_ATLAS=ON \
    "-DCMAKE_CXX_FLAGS=$(dpkg-buildflags --get CPPFLAGS) $(dpkg-buildflags --get CXXFLAGS)" \
    "-DCMAKE_EXE_LINKER_FLAGS=$(dpkg-buildflags --get LDFLAGS)" "$@"
}

# The one sanitizer build: clang with AddressSanitizer and UndefinedBehavior-
# Sanitizer, libFuzzer's coverage hooks in our libraries, the fuzzers and the
# tests. test.sh runs the tests in it and fuzz.sh the fuzzers, so it is built
# once. -O1 without NDEBUG: assertions stay on, as in a debug build. Line
# tables only: the sanitizers' stacks name every file and line, and the tree
# compiles a tenth faster than with full debug information. A unity build, as
# test.sh's other trees.
configure_sanitizer_build() {
  configure_build "$ROOT/build-fuzz" -DCMAKE_CXX_COMPILER=clang++-14 -DCMAKE_BUILD_TYPE=RelWithDebInfo \
    "-DCMAKE_CXX_FLAGS_RELWITHDEBINFO=-O1 -gline-tables-only" -DZOLTEMIA_FUZZ=ON -DZOLTEMIA_BENCH=OFF -DZOLTEMIA_WERROR=ON \
    -DCMAKE_UNITY_BUILD=ON "$@"
}

# Qt wants a private runtime folder and complains on stderr without one (as on
# a root shell outside a desktop session).
ensure_runtime_dir() {
  if [ -z "${XDG_RUNTIME_DIR:-}" ]; then
    export XDG_RUNTIME_DIR="/tmp/zoltemia-runtime-$(id -u)"
    mkdir -p -m 0700 "$XDG_RUNTIME_DIR"
  fi
}
