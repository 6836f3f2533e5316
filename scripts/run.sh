#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Builds ゾルテミア (and its command-line tool, build/zoltemia-cli) and starts it.
source "$(dirname "${BASH_SOURCE[0]}")/common.sh"

ensure_packages "${BUILD_PACKAGES[@]}" "${RUNTIME_PACKAGES[@]}"

configure_build "$ROOT/build" -DCMAKE_BUILD_TYPE=Release
cmake --build "$ROOT/build" --target zoltemia zoltemia-cli -j "$(nproc)"

ensure_runtime_dir
if [ -z "${DISPLAY:-}" ] && [ -z "${WAYLAND_DISPLAY:-}" ]; then
  echo "No display found (DISPLAY and WAYLAND_DISPLAY are unset); starting on a virtual X server instead." >&2
  ensure_packages xvfb xauth
  exec xvfb-run -a -s "-screen 0 1024x768x24" "$ROOT/build/zoltemia"
fi
exec "$ROOT/build/zoltemia"
