// SPDX-License-Identifier: GPL-3.0-or-later
#include "census/census_writer.h"

#include <chrono>

namespace {
constexpr auto kCommitEvery = std::chrono::seconds(1);
}

bool RunCensusInto(TCensusDatabase& database, const std::vector<TCensusUnit>& units, const std::atomic<bool>& stop,
                   const std::function<void(std::int64_t soups)>& progress, unsigned threads) {
    using Clock = std::chrono::steady_clock;
    std::int64_t soups = 0;
    bool open = false;
    Clock::time_point opened;
    const bool all = RunCensus(
        units, database.MaxGens(), database.Topology(), stop,
        [&](TUnitResult&& result) {
            // The transaction opens with the first result after a commit, so none is held while
            // the first units are still being computed.
            if (!open) {
                database.Begin();
                open = true;
                opened = Clock::now();
            }
            const TCensusUnit& unit = units[result.unit];
            database.Add(unit, result);
            soups += static_cast<std::int64_t>(unit.soups.size());
            // The clock is looked at only when a result arrives: with results 0, 0.6 and 1.1
            // seconds after opening, the third commits all three.
            if (Clock::now() - opened >= kCommitEvery) {
                database.Commit();
                open = false;
            }
            if (progress) progress(soups);
        },
        threads);
    // Keeps the results written since the last timed commit, also after a stop.
    if (open) database.Commit();
    return all;
}
