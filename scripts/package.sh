#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Builds the Debian package of ゾルテミア into build-package/ with Debian's
# hardening flags and leaves zoltemia_VERSION_ARCH.deb in the repository's root.
source "$(dirname "${BASH_SOURCE[0]}")/common.sh"

ensure_packages "${BUILD_PACKAGES[@]}"

export DEB_BUILD_MAINT_OPTIONS=hardening=+all
# Relative file names in the binaries, whichever folder the build runs in.
export DEB_BUILD_PATH="$ROOT"
# The package carries the atlas of every rule (cmake/Atlas.cmake), made here.
configure_build "$ROOT/build-package" -DCMAKE_BUILD_TYPE=Release -DZOLTEMIA_TESTS=OFF -DZOLTEMIA_BENCH=OFF -DZOLTEMIA_ATLAS=ON \
  "-DCMAKE_CXX_FLAGS=$(dpkg-buildflags --get CPPFLAGS) $(dpkg-buildflags --get CXXFLAGS)" \
  "-DCMAKE_EXE_LINKER_FLAGS=$(dpkg-buildflags --get LDFLAGS)"
cmake --build "$ROOT/build-package" -j "$(nproc)" --target package

rm -f "$ROOT"/zoltemia_*.deb
cp "$ROOT"/build-package/zoltemia_*.deb "$ROOT/"
ls "$ROOT"/zoltemia_*.deb
