#!/bin/sh
# SPDX-License-Identifier: GPL-3.0-or-later
# Runs a test program on a virtual X server of its own. Listing its tests needs
# no display, so the build's discovery of them does not depend on xvfb-run; a
# test run without xvfb-run fails instead of being left out.
for argument in "$@"; do
  [ "$argument" = --gtest_list_tests ] && exec "$@"
done
# -noreset: the server would otherwise reset whenever its last client leaves,
# between two tests, and refuse the next test's connection while it does.
exec xvfb-run -a -s "-screen 0 1024x768x24 -noreset" "$@"
