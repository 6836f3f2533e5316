// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "census/rule_summary.h"
#include "census/soup_fate.h"

class TCensusConnection;
struct sqlite3_stmt;

// The soups and soup_objects tables: one row per (rule, root, soup) and one
// per kind of object in its final cycle. `withObjects` is false for a census
// of schema_version 1, which has no soup_objects.

// Columns at..at + 8: root, soup, fate, transient, period, population,
// min_population, max_population, generations; nothing if the fate is unknown.
std::optional<TSoupRecord> ColumnRecord(sqlite3_stmt* statement, int at);

// The soups first..last of `root` stored for `rule`, ascending.
std::vector<std::int64_t> ReadStoredSoups(TCensusConnection& connection, std::int32_t rule, const std::string& root,
                                          std::int64_t first, std::int64_t last);
// Every soup row of `rule`, with its objects where the census has them.
std::vector<TSoupRecord> ReadSoups(TCensusConnection& connection, bool withObjects, std::int32_t rule);
// The stored objects of one soup, in TSoupFate's order.
std::vector<TSoupObjectCount> ReadSoupObjects(TCensusConnection& connection, std::int32_t rule, const std::string& root,
                                              std::int64_t soup);
std::int64_t CountSoups(TCensusConnection& connection);
// The rules that have soup rows, ascending.
std::vector<std::int32_t> ReadRules(TCensusConnection& connection);

// Inserts a soup row and its objects; false if one was there already.
bool InsertSoup(TCensusConnection& connection, std::int32_t rule, const std::string& root, std::int64_t soup,
                const TSoupFate& fate);
// Inserts a soup row read from `input`, or checks it against the one there:
// TCensusErrorCode::Disagree unless they agree in every column and object.
void InsertOrCompareSoup(TCensusConnection& connection, const std::string& input, std::int32_t rule,
                         const TSoupRecord& record);
