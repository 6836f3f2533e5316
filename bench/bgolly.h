// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <filesystem>
#include <optional>

// Golly's command-line simulator, run as a peer to measure against.

struct TBgollyRun {
    double wallSeconds = 0;
    double cpuSeconds = 0; // user and system time of the child process
};

// Runs QuickLife (or another of Golly's algorithms) on `pattern` (an RLE file
// carrying its rule) for the given number of generations, one at a time, and
// writes the result to `result` when it is given, in the format its ending
// names (.rle, or .mc, which HashLife writes with the cells' position). Nothing
// when bgolly cannot be started or fails.
std::optional<TBgollyRun> RunBgolly(const std::filesystem::path& pattern, int generations,
                                    const std::filesystem::path* result = nullptr, const char* algorithm = "QuickLife");
