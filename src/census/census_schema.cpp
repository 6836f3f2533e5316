// SPDX-License-Identifier: GPL-3.0-or-later
#include "census/census_schema.h"

#include <sqlite3.h>

#include <utility>

#include "census/census_connection.h"
#include "census/census_versions.h"

namespace {

// A census's file format: changing it means a new kSchemaVersion.
constexpr const char* kSchema = R"(
CREATE TABLE parameters(key TEXT PRIMARY KEY, value TEXT NOT NULL);
CREATE TABLE soups(
  rule INTEGER NOT NULL,
  root TEXT NOT NULL,
  soup INTEGER NOT NULL,
  fate TEXT NOT NULL,
  transient INTEGER,
  period INTEGER,
  population INTEGER NOT NULL,
  min_population INTEGER NOT NULL,
  max_population INTEGER NOT NULL,
  generations INTEGER NOT NULL,
  objects INTEGER,
  PRIMARY KEY(rule, root, soup)) WITHOUT ROWID;
CREATE TABLE soup_objects(
  rule INTEGER NOT NULL,
  root TEXT NOT NULL,
  soup INTEGER NOT NULL,
  name TEXT NOT NULL,
  held_by_wall INTEGER NOT NULL,
  count INTEGER NOT NULL,
  PRIMARY KEY(rule, root, soup, name, held_by_wall)) WITHOUT ROWID;
CREATE TABLE rules(
  rule INTEGER PRIMARY KEY,
  bs TEXT NOT NULL,
  codes TEXT NOT NULL,
  soups INTEGER NOT NULL,
  dies INTEGER NOT NULL, still INTEGER NOT NULL,
  oscillates INTEGER NOT NULL, none INTEGER NOT NULL,
  periods TEXT NOT NULL,
  median_transient INTEGER,
  mean_population REAL NOT NULL,
  samples TEXT NOT NULL,
  thumbnail_root TEXT NOT NULL,
  thumbnail_soup INTEGER NOT NULL,
  thumbnail BLOB NOT NULL,
  objects INTEGER NOT NULL);
CREATE TABLE rule_objects(
  rule INTEGER NOT NULL,
  name TEXT NOT NULL,
  held_by_wall INTEGER NOT NULL,
  count INTEGER NOT NULL,
  soups INTEGER NOT NULL,
  PRIMARY KEY(rule, name, held_by_wall)) WITHOUT ROWID;
)";

} // namespace

// Tells a new file from a used one by counting the entries of sqlite_master: any entry at all
// leaves the file as it is. The arguments are then not stored, so the values that hold for the
// file are the ones ReadParameters returns.
void CreateSchema(TCensusConnection& connection, std::int64_t maxGens, const std::string& programVersion,
                  TTopology topology) {
    // Looked at and made in one write transaction: a census creating the same
    // new file at once waits here and then finds the schema made.
    connection.Begin();
    sqlite3_stmt* tables = connection.Statement("SELECT count(*) FROM sqlite_master");
    if (sqlite3_step(tables) != SQLITE_ROW) connection.Fail();
    const bool fresh = sqlite3_column_int(tables, 0) == 0;
    // The statement still stands on its one row; the reset ends that read before the transaction
    // goes on.
    sqlite3_reset(tables);
    if (!fresh) {
        // Nothing was written here; the commit only ends the transaction, which lets a waiting
        // writer go on.
        connection.Commit(); // the parameters are checked after
        return;
    }
    connection.Execute(kSchema);
    // Prepared only after kSchema has run, since SQLite looks up the table when it compiles the
    // statement.
    sqlite3_stmt* insert = connection.Statement("INSERT INTO parameters(key, value) VALUES (?, ?)");
    // The value column is TEXT, so numbers go in as decimal digits: a cap of 5000 is stored as
    // "5000", and ReadParameters parses it back.
    const std::pair<const char*, std::string> parameters[] = {{"schema_version", std::to_string(kSchemaVersion)},
                                                              {"program_version", programVersion},
                                                              {"max_gens", std::to_string(maxGens)},
                                                              {"topology", TopologyName(topology)}};
    for (const auto& [key, value] : parameters) {
        // One statement serves all the rows, and SQLite refuses new bindings on a stepped
        // statement until it is reset.
        sqlite3_reset(insert);
        BindText(insert, 1, key);
        BindText(insert, 2, value);
        if (sqlite3_step(insert) != SQLITE_DONE) connection.Fail();
    }
    // Tables and parameters appear together, so no other connection finds tables without a
    // schema_version.
    connection.Commit();
}
