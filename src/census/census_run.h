// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <atomic>
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "census/soup_fate.h"

// A piece of census work: some soups of one root under one rule.
struct TCensusUnit {
    std::int32_t rule = 0; // its number
    std::string root;
    std::vector<std::int64_t> soups; // ascending
};

struct TUnitResult {
    std::size_t unit = 0;         // index into the units given
    std::vector<TSoupFate> fates; // one per soup of the unit, in its order
    TThumbnail thumbnail{};       // the board of the unit's first soup at T (or the cap)
};

// The units of `rules` x soups first..last of `root`, leaving out what
// `stored(rule)` says is done already, cut so that no unit holds more than
// `most` soups.
std::vector<TCensusUnit> CensusUnits(const std::vector<std::int32_t>& rules, const std::string& root,
                                     std::int64_t first, std::int64_t last, std::size_t most,
                                     const std::function<std::vector<std::int64_t>(std::int32_t rule)>& stored);

// The fates of one unit's soups, on the calling thread, with the objects of
// each final cycle unless `countObjects` is false (to measure what they cost).
TUnitResult RunUnit(const TCensusUnit& unit, TSoupRunner& runner, bool countObjects = true);

// Runs `units` on `threads` threads (0: one per core), each with its own
// runner on `topology`. `finished` hears every result on the calling thread, in the order
// they end, so it may write them where it likes. Once `stop` is set no new
// unit starts; the ones under way end and are heard. Returns whether every
// unit was run.
bool RunCensus(const std::vector<TCensusUnit>& units, std::int64_t maxGens, TTopology topology,
               const std::atomic<bool>& stop, const std::function<void(TUnitResult&&)>& finished, unsigned threads = 0);
