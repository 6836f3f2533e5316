// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// Standard output is buffered, so a full disk or a device that refuses shows
// only once it is flushed. Flushes it and gives back `status`, or, when a
// command that succeeded could not write all of its output, says so on
// standard error and gives back 1.
int CheckStandardOutput(int status);
