// SPDX-License-Identifier: GPL-3.0-or-later
#include "census_rows.h"

#include <gtest/gtest.h>
#include <sqlite3.h>

std::string Rows(const std::filesystem::path& path, const std::string& sql) {
    sqlite3* db = nullptr;
    std::string text;
    if (sqlite3_open_v2(path.c_str(), &db, SQLITE_OPEN_READONLY, nullptr) != SQLITE_OK) {
        sqlite3_close(db);
        ADD_FAILURE() << "cannot open " << path;
        return text;
    }
    sqlite3_stmt* statement = nullptr;
    if (sqlite3_prepare_v2(db, sql.c_str(), -1, &statement, nullptr) != SQLITE_OK) {
        ADD_FAILURE() << sqlite3_errmsg(db) << " in " << sql;
    }
    while (statement != nullptr && sqlite3_step(statement) == SQLITE_ROW) {
        for (int column = 0; column < sqlite3_column_count(statement); ++column) {
            const auto* value = reinterpret_cast<const char*>(sqlite3_column_text(statement, column));
            text += value != nullptr ? value : "NULL";
            text += '|';
        }
        text += '\n';
    }
    sqlite3_finalize(statement);
    sqlite3_close(db);
    return text;
}

std::string CensusRows(const std::filesystem::path& path) {
    return Rows(path, "SELECT key, value FROM parameters WHERE key <> 'program_version' ORDER BY key") +
           Rows(path, "SELECT * FROM soups ORDER BY rule, root, soup") +
           Rows(path, "SELECT rule, bs, codes, soups, dies, still, oscillates, none, periods, median_transient, "
                      "mean_population, samples, thumbnail_root, thumbnail_soup, hex(thumbnail) FROM rules "
                      "ORDER BY rule");
}
