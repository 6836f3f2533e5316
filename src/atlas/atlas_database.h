// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "census/rule_summary.h"
#include "engine/board_state.h"
#include "engine/expected.h"
#include "engine/rule_number.h"
#include "engine/topology.h"

// An atlas database as the census writes it (schema_version 2, or 1 from
// before objects were counted), read whole and read only: every rule's
// summary, object counts and thumbnail as values.

enum class TAtlasFate { Dies, Still, Oscillates, None };
inline constexpr std::size_t kAtlasFates = 4;

// The schema's name of a fate: "dies", "still", "oscillates", "none".
const char* AtlasFateName(TAtlasFate fate);

// One soup of a rule, as the census names it.
struct TSoupName {
    std::string root;
    std::int64_t soup = 0;
    bool operator==(const TSoupName&) const = default;
};

// 96 x 96 cells, one bit each: row y = 0..95 of 12 bytes, x = 0 the most
// significant bit of the row's first byte.
using TThumbnail = std::array<std::uint8_t, 1152>;

constexpr bool ThumbnailCell(const TThumbnail& thumbnail, std::int32_t x, std::int32_t y) {
    const auto byte = thumbnail[static_cast<std::size_t>(y * 12 + x / 8)];
    return ((byte >> (7 - x % 8)) & 1) != 0;
}

// Objects of one kind (apgcode and wall mark) over a rule's soups: how many
// in all, and in how many soups; a rule_objects row.
using TAtlasObject = TRuleObjectCount;

// A rules row.
struct TAtlasRule {
    std::int32_t number = 0;
    TRuleTable rules{};
    std::string bs;
    std::int64_t soups = 0;
    std::array<std::int64_t, kAtlasFates> fates{}; // soups per fate, in TAtlasFate order
    std::map<std::int64_t, std::int64_t> periods;  // oscillating soups per period
    std::optional<std::int64_t> medianTransient;
    double meanPopulation = 0;
    std::array<std::vector<TSoupName>, kAtlasFates> samples; // smallest first
    TSoupName thumbnailSoup;
    TThumbnail thumbnail{};
    // Its rule_objects rows, most common first, then by name, free before
    // held; none in an atlas of schema_version 1.
    std::vector<TAtlasObject> objects;

    std::int64_t Count(TAtlasFate fate) const { return fates[static_cast<std::size_t>(fate)]; }
    // The fate most soups met; a tie goes to the earlier in TAtlasFate order.
    TAtlasFate CommonFate() const;
    // The first sample of `fate`, else the first of the earliest fate in
    // TAtlasFate order that has one.
    std::optional<TSoupName> FirstSample(TAtlasFate fate) const;
};

struct TAtlas {
    std::map<std::string, std::string> parameters;
    std::int64_t maxGenerations = 0;
    // The world its soups ran on; a census that names none ran on the walls.
    TTopology topology = TTopology::Wall;
    // Whether its soups were taken apart into objects (schema_version 2).
    bool hasObjects = false;
    // Indexed by rule number; a rule the census has not reached is empty.
    std::vector<std::optional<TAtlasRule>> rules = std::vector<std::optional<TAtlasRule>>(kRuleNumbers);

    const TAtlasRule* Rule(std::int32_t number) const;
    std::int32_t RuleCount() const;
};

enum class TAtlasErrorCode {
    Missing,      // no file by that name
    Unreadable,   // SQLite cannot open or read it (permissions, I/O)
    NotAnAtlas,   // not an SQLite database, or one without the atlas tables
    WrongVersion, // schema_version is not the one this program reads, in `detail`
    BadRow,       // a rules row that breaks the schema: `rule`, and what in `detail`
};

struct TAtlasError {
    TAtlasErrorCode code = TAtlasErrorCode::Missing;
    std::filesystem::path path;
    std::int32_t rule = -1;
    std::string detail; // SQLite's message, the version found or the column at fault
};

// The schema versions read: 1 (no objects) up to this one.
inline constexpr std::int64_t kAtlasSchemaVersion = 2;

TExpected<TAtlas, TAtlasError> ReadAtlas(const std::filesystem::path& path);

// The `most` most common kinds of objects of `rule`'s soups (all of them by
// default), most common first; an object held by the wall and a free one of
// the same name are counted apart.
std::vector<TAtlasObject> MostCommonObjects(const TAtlasRule& rule, std::size_t most = SIZE_MAX);

// The numbers of the rules, ascending, whose soups end with at least one
// object named `name` (an apgcode, "xs4_33"), held by the wall or not.
std::vector<std::int32_t> RulesProducing(const TAtlas& atlas, std::string_view name);
