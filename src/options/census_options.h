// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <cstdint>
#include <string>
#include <utility>
#include <vector>

#include "census/census_database.h"

// What census and soup read from the command line, and the census errors in
// English. Every range is inclusive: "0..7" is eight.

// A census's options when not given: every rule, soups 0..7 of the root
// "zoltemia", each looked at up to generation 1000.
inline constexpr const char* kDefaultRuleSelection = "all";
inline constexpr const char* kDefaultSoups = "0..7";
inline constexpr const char* kDefaultSoupRoot = "zoltemia";
inline constexpr std::int64_t kDefaultCensusMaxGens = 1000;
// Soup indices stay well inside what every program reads as a number.
inline constexpr std::int64_t kMostSoupIndex = 1'000'000'000'000'000;

// "A..B" with A <= B, both in least..most; anything else is a usage error
// naming `option`.
std::pair<std::int64_t, std::int64_t> ParseRange(const std::string& option, const std::string& text, std::int64_t least,
                                                 std::int64_t most);

// --rules: "all", a rule (B/S text, nine codes or its number) or FROM..TO rule numbers.
std::vector<std::int32_t> ParseRuleSelection(const std::string& text);

// --root: any UTF-8 text but the empty one.
void CheckSoupRoot(const std::string& root);

// --rules, --soups and --root of a census together, which may list at most
// 10^8 soups.
struct TCensusSelection {
    std::vector<std::int32_t> rules;
    std::int64_t first = 0;
    std::int64_t last = 0;
};
TCensusSelection ParseCensusSelection(const std::string& rules, const std::string& soups, const std::string& root);

// The reason of a census error, naming its file.
std::string DescribeCensusError(const TCensusError& error);
