// SPDX-License-Identifier: GPL-3.0-or-later
#include "census/census_versions.h"

#include <sqlite3.h>

#include <charconv>
#include <optional>
#include <string>
#include <system_error>

#include "census/census_connection.h"
#include "census/census_error.h"

// Reads the settings a census keeps about itself and turns them from text into checked values. One
// query with three subselects fetches them as a single row, in which a missing key shows up as
// NULL. A missing parameters table, a number that does not parse and a version out of range all
// end as NotACensus.
TCensusParameters ReadParameters(TCensusConnection& connection) {
    sqlite3_stmt* read = nullptr;
    const int prepared = sqlite3_prepare_v2(connection.Handle(),
                                            "SELECT (SELECT value FROM parameters WHERE key = 'schema_version'), "
                                            "(SELECT value FROM parameters WHERE key = 'max_gens'), "
                                            "(SELECT value FROM parameters WHERE key = 'topology')",
                                            -1, &read, nullptr);
    if (prepared != SQLITE_OK) {
        sqlite3_finalize(read);
        // No parameters table: some other database. A file that is not one
        // at all says so itself.
        if ((prepared & 0xff) == SQLITE_ERROR) throw TCensusError(TCensusErrorCode::NotACensus, connection.Path());
        connection.Fail();
    }
    const auto number = [](const std::string& text) -> std::optional<std::int64_t> {
        std::int64_t value = 0;
        const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
        // from_chars stops at the first character it cannot use, hence the check of `end`: "12"
        // gives 12, while "12x", "-1" and an empty text give nothing.
        if (text.empty() || error != std::errc() || end != text.data() + text.size() || value < 0) return std::nullopt;
        return value;
    };
    std::optional<std::int64_t> version;
    std::optional<std::int64_t> maxGens;
    // Censuses from before the torus keep no topology: theirs is the wall.
    std::optional<TTopology> topology = TTopology::Wall;
    if (sqlite3_step(read) == SQLITE_ROW) {
        version = number(ColumnText(read, 0));
        maxGens = number(ColumnText(read, 1));
        // Only NULL keeps the default; a name that is not known empties `topology` and is refused
        // below.
        if (sqlite3_column_type(read, 2) != SQLITE_NULL) topology = TopologyOfName(ColumnText(read, 2));
    }
    // Finalized before the check, which may throw.
    sqlite3_finalize(read);
    if (!version || *version < kFirstSchemaVersion || *version > kSchemaVersion || !maxGens || !topology) {
        throw TCensusError(TCensusErrorCode::NotACensus, connection.Path());
    }
    return {*version, *maxGens, *topology};
}
