// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <cstdint>
#include <map>
#include <string>
#include <utility>
#include <vector>

#include "census/rule_summary.h"
#include "engine/topology.h"

class TCensusConnection;

// The soup rows of a census without objects, per (rule, root), as stored.
using TRowsWithoutObjects = std::map<std::pair<std::int32_t, std::string>, std::vector<TSoupRecord>>;

// Runs the soups `rows` of the census `source` (its soups capped at `maxGens`
// on `topology`) again on `threads` threads (0: one per core), and inserts
// them with their objects into the census of `merged`, as a merge does. Each
// must agree with its stored fate (TCensusErrorCode::Disagree, "run again").
void AddObjects(TCensusConnection& merged, const std::string& source, std::int64_t maxGens, TTopology topology,
                const TRowsWithoutObjects& rows, unsigned threads);
