// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <atomic>
#include <cstdint>
#include <functional>
#include <vector>

#include "census/census_database.h"
#include "census/census_run.h"

// Runs `units` on every core into `database`, committing the finished ones
// about once a second, so that a stop or a crash loses at most that second
// and leaves every written rule whole. `progress` hears how many soups are
// written so far. Returns whether every unit was run.
bool RunCensusInto(TCensusDatabase& database, const std::vector<TCensusUnit>& units, const std::atomic<bool>& stop,
                   const std::function<void(std::int64_t soups)>& progress = {}, unsigned threads = 0);
