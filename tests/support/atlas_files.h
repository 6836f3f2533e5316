// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <array>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

// Atlas databases written straight from the schema, with SQLite and none of
// the program's code, for the tests of what reads them.

// A rules row. The text columns (bs, codes) follow from the number unless set.
struct TAtlasRow {
    std::int32_t rule = 0;
    std::array<std::int64_t, 4> fates{}; // dies, still, oscillates, none
    std::string periods = "{}";
    std::string samples = R"({"dies":[],"still":[],"oscillates":[],"none":[]})";
    std::int64_t medianTransient = -1; // -1 for NULL
    double meanPopulation = 0;
    std::vector<std::uint8_t> thumbnail = std::vector<std::uint8_t>(1152, 0);
    std::string codes; // empty: the rule's own
    std::string bs = "B/S";
};

TAtlasRow RowOf(std::int32_t rule, std::array<std::int64_t, 4> fates);

// 1152 bytes with the cells for which `alive(x, y)` holds set.
std::vector<std::uint8_t> Thumbnail(const std::function<bool(int x, int y)>& alive);

// The nine codes of a rule number, count 0 first.
std::string CodesOf(std::int32_t rule);

// Creates the database with the schema's three tables, schema_version and
// max_gens as given, and `rows` in its rules table.
void WriteAtlasFile(const std::filesystem::path& path, const std::vector<TAtlasRow>& rows,
                    const std::string& schemaVersion = "1", std::int64_t maxGens = 1000);

// Runs SQL on an existing database, failing the test if it fails.
void ExecuteSql(const std::filesystem::path& path, const std::string& sql);
