#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Every source and header of src/, tests/, bench/ and fuzz/ compiled on its
# own, as a plain (non-unity) build compiles them: scripts/run.sh's build and a
# packager's. The tested trees are unity builds, whose batches would hide an
# include that a file lacks. Parses only (-fsyntax-only), with clang, in a tree
# configured with every optional part on; nothing is built there.
#
# usage: check-standalone.sh [UNITY_TREE]
# With a configured unity tree, the sources that open one of its batches are
# left to it: it compiles them alone. STANDALONE_SOURCES="src bench" parses
# only those folders' sources (every header is checked still).
source "$(dirname "${BASH_SOURCE[0]}")/common.sh"

dir="$ROOT/build-standalone"
configure_build "$dir" -DCMAKE_CXX_COMPILER=clang++-14 -DCMAKE_BUILD_TYPE=Debug -DCMAKE_UNITY_BUILD=OFF \
  -DZOLTEMIA_FUZZ=ON -DZOLTEMIA_PYTHON=ON -DZOLTEMIA_BENCH=ON -DZOLTEMIA_TESTS=ON
python3 "$ROOT/scripts/check_standalone.py" "$dir" "$ROOT" "$(nproc)" "$@"
