// SPDX-License-Identifier: GPL-3.0-or-later
// TCensusDatabase::Merge: many censuses into one new file.
#include <sqlite3.h>
#include <unistd.h>

#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <system_error>
#include <vector>

#include "census/census_add_objects.h"
#include "census/census_connection.h"
#include "census/census_database.h"
#include "census/census_soup_rows.h"
#include "engine/rule_number.h"

namespace {

// A partial file left behind is only clutter; failing to remove it must not
// hide the error that made it be left.
void RemoveQuietly(const std::string& path) {
    std::error_code ignored;
    std::filesystem::remove(path, ignored);
}

} // namespace

// Opens all inputs and checks that they agree before anything is written. Soup rows are then
// copied into a partial file, those lacking objects are run again, the rules rows are derived from
// the union, and a rename puts the file in place.
void TCensusDatabase::Merge(const std::vector<std::string>& inputs, const std::string& output,
                            const std::string& programVersion, unsigned threads) {
    std::vector<std::unique_ptr<TCensusDatabase>> sources;
    for (const std::string& input : inputs) {
        sources.push_back(std::make_unique<TCensusDatabase>(input));
        // Each input is compared with the first; the first meets itself and passes.
        if (sources.back()->MaxGens() != sources.front()->MaxGens()) {
            TCensusError error(TCensusErrorCode::OtherMaxGens, input);
            error.storedMaxGens = sources.back()->MaxGens();
            error.maxGens = sources.front()->MaxGens();
            throw error;
        }
        if (sources.back()->Topology() != sources.front()->Topology()) {
            TCensusError error(TCensusErrorCode::OtherTopology, input);
            error.storedTopology = sources.back()->Topology();
            error.topology = sources.front()->Topology();
            throw error;
        }
    }
    // Without inputs there is no census to take these from, so the result gets 0 and the wall.
    const std::int64_t maxGens = sources.empty() ? 0 : sources.front()->MaxGens();
    const TTopology topology = sources.empty() ? TTopology::Wall : sources.front()->Topology();
    // Built beside the output and moved over it only once complete.
    const std::string partial = output + ".partial-" + std::to_string(::getpid());
    // A leftover from an earlier process with the same id would otherwise be opened as an existing
    // census, and its rows would join the merge.
    RemoveQuietly(partial);
    try {
        // Declared inside the try block so that the partial file is closed before a handler
        // removes it or the rename moves it.
        TCensusDatabase merged(partial, maxGens, programVersion, topology);
        TCensusConnection& into = *merged.connection_;
        TThumbnails thumbnails;
        // Soups of inputs without objects, run again below.
        std::vector<TRowsWithoutObjects> rerun(sources.size());
        merged.Begin();
        for (std::size_t at = 0; at < sources.size(); ++at) {
            TCensusConnection& source = *sources[at]->connection_;
            sqlite3_stmt* soups = source.Statement(
                "SELECT rule, root, soup, fate, transient, period, population, min_population, max_population, "
                "generations FROM soups");
            int status = SQLITE_ROW;
            while ((status = sqlite3_step(soups)) == SQLITE_ROW) {
                const std::int32_t rule = sqlite3_column_int(soups, 0);
                std::optional<TSoupRecord> record = ColumnRecord(soups, 1);
                // Rule numbers run from 0 to 19682; one bad row refuses the whole input.
                if (!record || rule < 0 || rule >= kRuleNumbers) {
                    throw TCensusError(TCensusErrorCode::NotACensus, source.Path());
                }
                if (!sources[at]->HasObjects()) {
                    // Grouped by rule and root, the form in which AddObjects makes its units.
                    rerun[at][{rule, record->root}].push_back(std::move(*record));
                    continue;
                }
                record->fate.objects = ReadSoupObjects(source, rule, record->root, record->soup);
                InsertOrCompareSoup(into, source.Path(), rule, *record);
            }
            // The loop ends on an error as well as after the last row, and only the final status
            // tells them apart.
            if (status != SQLITE_DONE) source.Fail();
            // Inputs without objects give their thumbnails too, since AddObjects does not keep
            // those of its own runs.
            ReadThumbnails(source, thumbnails);
        }
        for (std::size_t at = 0; at < sources.size(); ++at) {
            AddObjects(into, sources[at]->Path(), maxGens, sources[at]->Topology(), rerun[at], threads);
        }
        // Waits until every input is in, since the soups of one rule may come from several. These
        // rows were not written through Add, so Commit has no noted rules and would not rewrite
        // them itself.
        for (const std::int32_t rule : ReadRules(into)) merged.ruleRows_->Rewrite(rule, thumbnails);
        merged.Commit();
    } catch (TCensusError& error) {
        RemoveQuietly(partial);
        // The caller knows only the output, so the error names that instead. It was caught by
        // reference, so the bare throw passes on the changed path.
        if (error.path == partial) error.path = output;
        throw;
    } catch (...) {
        RemoveQuietly(partial);
        throw;
    }
    std::error_code renamed;
    // Both paths lie in the same folder, so the rename replaces an existing output in one step,
    // without copying.
    std::filesystem::rename(partial, output, renamed);
    if (renamed) {
        RemoveQuietly(partial);
        throw TCensusError(TCensusErrorCode::Write, output, renamed.message());
    }
}
