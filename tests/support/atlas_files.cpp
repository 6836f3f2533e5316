// SPDX-License-Identifier: GPL-3.0-or-later
#include "atlas_files.h"

#include <gtest/gtest.h>

#include <sqlite3.h>

namespace {

// Builds small SQLite atlas databases for tests out of TAtlasRow values. WriteAtlasFile starts
// from a deleted file, has ExecuteSql create the tables and parameters over a connection of its
// own, then opens the file again to insert the rows. Errors are reported as test failures and not
// returned; a failed ASSERT leaves only the helper it is in, so the calling test runs on.
constexpr const char* kSchema = R"(
CREATE TABLE parameters(key TEXT PRIMARY KEY, value TEXT NOT NULL);
CREATE TABLE soups(
  rule INTEGER NOT NULL, root TEXT NOT NULL, soup INTEGER NOT NULL, fate TEXT NOT NULL,
  transient INTEGER, period INTEGER, population INTEGER NOT NULL, min_population INTEGER NOT NULL,
  max_population INTEGER NOT NULL, generations INTEGER NOT NULL,
  PRIMARY KEY(rule, root, soup)) WITHOUT ROWID;
CREATE TABLE rules(
  rule INTEGER PRIMARY KEY, bs TEXT NOT NULL, codes TEXT NOT NULL, soups INTEGER NOT NULL,
  dies INTEGER NOT NULL, still INTEGER NOT NULL, oscillates INTEGER NOT NULL, none INTEGER NOT NULL,
  periods TEXT NOT NULL, median_transient INTEGER, mean_population REAL NOT NULL, samples TEXT NOT NULL,
  thumbnail_root TEXT NOT NULL, thumbnail_soup INTEGER NOT NULL, thumbnail BLOB NOT NULL);
)";

} // namespace

TAtlasRow RowOf(std::int32_t rule, std::array<std::int64_t, 4> fates) {
    TAtlasRow row;
    row.rule = rule;
    row.fates = fates;
    return row;
}

// Packs one bit per cell, row by row, 12 bytes to a row, with the leftmost cell in the highest
// bit. Cell (10, 2) lands in byte 2 * 12 + 1 = 25 under mask 0x20.
std::vector<std::uint8_t> Thumbnail(const std::function<bool(int x, int y)>& alive) {
    std::vector<std::uint8_t> bytes(1152, 0);
    for (int y = 0; y < 96; ++y)
        for (int x = 0; x < 96; ++x)
            if (alive(x, y))
                bytes[static_cast<std::size_t>(y * 12 + x / 8)] |= static_cast<std::uint8_t>(0x80 >> (x % 8));
    return bytes;
}

// Writes the number in base 3, filling from the last character back: rule 5 gives "000000012".
// Nine digits hold 0 to 19682.
std::string CodesOf(std::int32_t rule) {
    std::string codes(9, '0');
    for (int i = 8; i >= 0; --i, rule /= 3) codes[static_cast<std::size_t>(i)] = static_cast<char>('0' + rule % 3);
    return codes;
}

void ExecuteSql(const std::filesystem::path& path, const std::string& sql) {
    sqlite3* db = nullptr;
    ASSERT_EQ(sqlite3_open(path.c_str(), &db), SQLITE_OK);
    char* message = nullptr;
    const int result = sqlite3_exec(db, sql.c_str(), nullptr, nullptr, &message);
    EXPECT_EQ(result, SQLITE_OK) << (message ? message : "") << "\n" << sql;
    // The message stays null on success, which sqlite3_free accepts.
    sqlite3_free(message);
    sqlite3_close(db);
}

void WriteAtlasFile(const std::filesystem::path& path, const std::vector<TAtlasRow>& rows,
                    const std::string& schemaVersion, std::int64_t maxGens) {
    // Tables left in an old file would make CREATE TABLE fail. Removing a file that does not exist
    // is no error.
    std::filesystem::remove(path);
    ExecuteSql(path, std::string(kSchema) + "INSERT INTO parameters VALUES ('schema_version', '" + schemaVersion +
                         "'), ('program_version', 'test'), ('max_gens', '" + std::to_string(maxGens) + "');");
    sqlite3* db = nullptr;
    ASSERT_EQ(sqlite3_open(path.c_str(), &db), SQLITE_OK);
    // One transaction around the inserts spares a commit to disk for each row.
    sqlite3_exec(db, "BEGIN", nullptr, nullptr, nullptr);
    sqlite3_stmt* insert = nullptr;
    // The literals 'r' and 0 fill the thumbnail's root and soup, so the 15 columns take 13
    // parameters and the blob is number 13.
    ASSERT_EQ(sqlite3_prepare_v2(db, "INSERT INTO rules VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, 'r', 0, ?)", -1,
                                 &insert, nullptr),
              SQLITE_OK);
    for (const TAtlasRow& row : rows) {
        // A test can set codes that disagree with the rule number.
        const std::string codes = row.codes.empty() ? CodesOf(row.rule) : row.codes;
        sqlite3_bind_int(insert, 1, row.rule);
        sqlite3_bind_text(insert, 2, row.bs.c_str(), -1, SQLITE_TRANSIENT);
        // SQLITE_TRANSIENT makes SQLite copy the text, as codes lives only for this pass while the
        // binding outlasts it.
        sqlite3_bind_text(insert, 3, codes.c_str(), -1, SQLITE_TRANSIENT);
        // The soups column is the sum of the four fates, which then go to parameters 5 to 8.
        sqlite3_bind_int64(insert, 4, row.fates[0] + row.fates[1] + row.fates[2] + row.fates[3]);
        for (int i = 0; i < 4; ++i) sqlite3_bind_int64(insert, 5 + i, row.fates[static_cast<std::size_t>(i)]);
        sqlite3_bind_text(insert, 9, row.periods.c_str(), -1, SQLITE_TRANSIENT);
        if (row.medianTransient < 0)
            sqlite3_bind_null(insert, 10);
        else
            sqlite3_bind_int64(insert, 10, row.medianTransient);
        sqlite3_bind_double(insert, 11, row.meanPopulation);
        sqlite3_bind_text(insert, 12, row.samples.c_str(), -1, SQLITE_TRANSIENT);
        sqlite3_bind_blob(insert, 13, row.thumbnail.data(), static_cast<int>(row.thumbnail.size()), SQLITE_TRANSIENT);
        EXPECT_EQ(sqlite3_step(insert), SQLITE_DONE) << sqlite3_errmsg(db);
        // A stepped statement must be reset before it can be bound again. Reset keeps the old
        // bindings, which is why a NULL median is bound explicitly above.
        sqlite3_reset(insert);
    }
    sqlite3_finalize(insert);
    sqlite3_exec(db, "COMMIT", nullptr, nullptr, nullptr);
    sqlite3_close(db);
}
