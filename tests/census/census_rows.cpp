// SPDX-License-Identifier: GPL-3.0-or-later
#include "census_rows.h"

#include <gtest/gtest.h>
#include <sqlite3.h>

// Turns query results into text, so that two databases can be compared with one string equality.
// Rows opens a connection for one query and closes it again; CensusRows joins five such dumps.
// ForgetObjects goes the other way and edits the file in place, so it must run before the dump
// meant to show its effect. A query that fails marks the running test as failed and returns the
// text gathered so far, and the caller goes on.
std::string Rows(const std::filesystem::path& path, const std::string& sql) {
    sqlite3* db = nullptr;
    std::string text;
    // Read-write, never created: a census killed mid-transaction leaves a hot
    // journal that only a writable connection may roll back before reading.
    if (sqlite3_open_v2(path.c_str(), &db, SQLITE_OPEN_READWRITE, nullptr) != SQLITE_OK) {
        // SQLite can hand back a handle even when opening fails, so it is closed here too; closing
        // a null one does nothing.
        sqlite3_close(db);
        ADD_FAILURE() << "cannot open " << path;
        return text;
    }
    sqlite3_stmt* statement = nullptr;
    if (sqlite3_prepare_v2(db, sql.c_str(), -1, &statement, nullptr) != SQLITE_OK) {
        ADD_FAILURE() << sqlite3_errmsg(db) << " in " << sql;
    }
    // A failed prepare leaves the statement null: the loop is skipped and finalizing null is
    // harmless.
    while (statement != nullptr && sqlite3_step(statement) == SQLITE_ROW) {
        for (int column = 0; column < sqlite3_column_count(statement); ++column) {
            const auto* value = reinterpret_cast<const char*>(sqlite3_column_text(statement, column));
            // A row holding 5 and NULL becomes "5|NULL|".
            text += value != nullptr ? value : "NULL";
            text += '|';
        }
        text += '\n';
    }
    sqlite3_finalize(statement);
    sqlite3_close(db);
    return text;
}

// The ORDER BY clauses make the text independent of insertion order. The columns of rules are
// spelled out because the thumbnail is binary: read as a C string it would end at its first zero
// byte.
std::string CensusRows(const std::filesystem::path& path) {
    return Rows(path, "SELECT key, value FROM parameters WHERE key <> 'program_version' ORDER BY key") +
           Rows(path, "SELECT * FROM soups ORDER BY rule, root, soup") +
           Rows(path, "SELECT * FROM soup_objects ORDER BY rule, root, soup, name, held_by_wall") +
           Rows(path, "SELECT rule, bs, codes, soups, dies, still, oscillates, none, periods, median_transient, "
                      "mean_population, samples, thumbnail_root, thumbnail_soup, hex(thumbnail), objects FROM rules "
                      "ORDER BY rule") +
           Rows(path, "SELECT * FROM rule_objects ORDER BY rule, name, held_by_wall");
}

void ForgetObjects(const std::filesystem::path& path) {
    sqlite3* db = nullptr;
    ASSERT_EQ(sqlite3_open_v2(path.c_str(), &db, SQLITE_OPEN_READWRITE, nullptr), SQLITE_OK);
    char* message = nullptr;
    EXPECT_EQ(sqlite3_exec(db,
                           "DROP TABLE soup_objects; DROP TABLE rule_objects; ALTER TABLE soups DROP COLUMN objects; "
                           "ALTER TABLE rules DROP COLUMN objects; "
                           "UPDATE parameters SET value = '1' WHERE key = 'schema_version';",
                           nullptr, nullptr, &message),
              SQLITE_OK)
        << (message != nullptr ? message : "");
    sqlite3_free(message);
    sqlite3_close(db);
}
