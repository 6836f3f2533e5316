// SPDX-License-Identifier: GPL-3.0-or-later
#include "census/census_add_objects.h"

#include <atomic>

#include "census/census_error.h"
#include "census/census_run.h"
#include "census/census_soup_rows.h"

// Makes one unit per (rule, root), has RunCensus run them and, as each result arrives, checks the
// new fate against the stored one before the record is inserted with its objects. The units and
// the pointers to their records are filled in step, so one unit index serves both, and fate i
// belongs to soup i. The pointers reach into the caller's rows, which must stay unchanged until
// the run ends.
void AddObjects(TCensusConnection& merged, const std::string& source, std::int64_t maxGens, TTopology topology,
                const TRowsWithoutObjects& rows, unsigned threads) {
    std::vector<TCensusUnit> units;
    std::vector<const std::vector<TSoupRecord>*> stored;
    for (const auto& [key, records] : rows) {
        TCensusUnit unit{key.first, key.second, {}};
        for (const TSoupRecord& record : records) unit.soups.push_back(record.soup);
        units.push_back(std::move(unit));
        stored.push_back(&records);
    }
    const std::atomic<bool> never{false};
    RunCensus(
        units, maxGens, topology, never,
        [&](TUnitResult&& result) {
            const TCensusUnit& unit = units[result.unit];
            for (std::size_t i = 0; i < unit.soups.size(); ++i) {
                TSoupRecord record = (*stored[result.unit])[i];
                TSoupFate found = std::move(result.fates[i]);
                // The stored fate came without objects, so the found ones are set aside before the
                // two are compared.
                std::vector<TSoupObjectCount> objects = std::move(found.objects);
                // A moved-from vector has no specified contents; clearing it makes it surely
                // empty.
                found.objects.clear();
                if (!(found == record.fate)) {
                    TCensusError error(TCensusErrorCode::Disagree, source, "run again");
                    error.rule = unit.rule;
                    error.root = unit.root;
                    error.soup = unit.soups[i];
                    throw error;
                }
                record.fate.objects = std::move(objects);
                InsertOrCompareSoup(merged, source, unit.rule, record);
            }
        },
        threads);
}
