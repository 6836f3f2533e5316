// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <array>
#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "census/soup_fate.h"

// One soup of a census: which soup, and its fate.
struct TSoupRecord {
    std::string root;
    std::int64_t soup = 0;
    TSoupFate fate;
};

// Fates in the order the summary counts them: dies, still, oscillates, none.
inline constexpr std::array<TFateKind, 4> kFateOrder = {TFateKind::Dies, TFateKind::Still, TFateKind::Oscillates,
                                                        TFateKind::None};
std::size_t FateSlot(TFateKind kind);

// Objects of one kind over a rule's soups: how many in all, and in how many
// soups.
struct TRuleObjectCount {
    std::string name;
    bool heldByWall = false;
    std::int64_t count = 0;
    std::int64_t soups = 0;
    bool operator==(const TRuleObjectCount&) const = default;
};

// A rule's summary over its soups, derived from them alone.
struct TRuleSummary {
    static constexpr std::size_t kSamples = 10;
    std::int64_t soups = 0;
    std::array<std::int64_t, 4> fates{};          // soups per fate, in kFateOrder
    std::map<std::int64_t, std::int64_t> periods; // oscillating soups per period
    std::optional<std::int64_t> medianTransient;  // lower median of T over soups with a fate
    double meanPopulation = 0;                    // of TSoupFate::population over all soups
    // Per fate in kFateOrder, up to kSamples (root, soup), smallest first.
    std::array<std::vector<std::pair<std::string, std::int64_t>>, 4> samples;
    std::int64_t objects = 0; // over all soups
    // Most common first, then by name, free before held.
    std::vector<TRuleObjectCount> objectKinds;
    // The smallest (root, soup): the soup whose board is the rule's thumbnail.
    std::string thumbnailRoot;
    std::int64_t thumbnailSoup = 0;
};

// `soups` need not be sorted.
TRuleSummary SummariseRule(std::vector<TSoupRecord> soups);

// {"2":17,"15":1}, periods ascending.
std::string PeriodsJson(const TRuleSummary& summary);
// {"dies":[["root",3],...],"still":[],"oscillates":[],"none":[]}
std::string SamplesJson(const TRuleSummary& summary);
