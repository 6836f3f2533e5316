#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Builds the Debian package of ゾルテミア with Debian's hardening flags (into
# build-package/ unless given a build) and leaves zoltemia_VERSION_ARCH.deb in
# the repository's root.
source "$(dirname "${BASH_SOURCE[0]}")/common.sh"

ensure_packages "${BUILD_PACKAGES[@]}"

# ZOLTEMIA_PACKAGE_BUILD names a build already configured by
# configure_release_build and built (the tests' own, in test.sh); without it
# the package gets a build of its own.
build="${ZOLTEMIA_PACKAGE_BUILD:-}"
if [ -z "$build" ]; then
  build="$ROOT/build-package"
  configure_release_build "$build" -DZOLTEMIA_TESTS=OFF -DZOLTEMIA_BENCH=OFF
fi
cmake --build "$build" -j "$(nproc)" --target package

rm -f "$ROOT"/zoltemia_*.deb
cp "$build"/zoltemia_*.deb "$ROOT/"
ls "$ROOT"/zoltemia_*.deb
