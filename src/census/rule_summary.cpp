// SPDX-License-Identifier: GPL-3.0-or-later
#include "census/rule_summary.h"

#include "runtime/json_text.h"

#include <algorithm>
#include <tuple>

// Folds a rule's soup records into one summary and writes its periods and samples as JSON.
// SummariseRule sorts the records before anything else, and the samples and the thumbnail rely on
// that order. The slot found here indexes the fate counts and the samples alike, and SamplesJson
// walks the same order to name them. A kind absent from kFateOrder would give 4, one past the end
// of those arrays.
std::size_t FateSlot(TFateKind kind) {
    return static_cast<std::size_t>(std::find(kFateOrder.begin(), kFateOrder.end(), kind) - kFateOrder.begin());
}

TRuleSummary SummariseRule(std::vector<TSoupRecord> soups) {
    std::sort(soups.begin(), soups.end(), [](const TSoupRecord& a, const TSoupRecord& b) {
        return std::tie(a.root, a.soup) < std::tie(b.root, b.soup);
    });
    TRuleSummary summary;
    summary.soups = static_cast<std::int64_t>(soups.size());
    std::vector<std::int64_t> transients;
    double populations = 0;
    std::map<std::pair<std::string, bool>, TRuleObjectCount> kinds;
    for (const TSoupRecord& record : soups) {
        for (const TSoupObjectCount& object : record.fate.objects) {
            TRuleObjectCount& kind = kinds[{object.name, object.heldByWall}];
            kind.count += object.count;
            // Goes up once per entry, so it counts soups as long as a record lists each pair of
            // name and wall flag once.
            ++kind.soups;
            summary.objects += object.count;
        }
        const std::size_t slot = FateSlot(record.fate.kind);
        ++summary.fates[slot];
        // The records arrive in ascending order, so the first ten of a fate are its smallest.
        if (summary.samples[slot].size() < TRuleSummary::kSamples)
            summary.samples[slot].emplace_back(record.root, record.soup);
        if (record.fate.kind == TFateKind::Oscillates) ++summary.periods[record.fate.period];
        // A soup with no fate found has no transient to offer, so it stays out of the median,
        // though its population still enters the mean.
        if (record.fate.kind != TFateKind::None) transients.push_back(record.fate.transient);
        populations += record.fate.population;
    }
    for (auto& [key, kind] : kinds) {
        kind.name = key.first;
        kind.heldByWall = key.second;
        summary.objectKinds.push_back(std::move(kind));
    }
    // The map gave them by name, free before held.
    std::stable_sort(summary.objectKinds.begin(), summary.objectKinds.end(),
                     [](const TRuleObjectCount& a, const TRuleObjectCount& b) { return a.count > b.count; });
    if (!transients.empty()) {
        // Four transients give index 1, the second smallest, and five give index 2, the middle
        // one.
        const auto middle = transients.begin() + static_cast<std::ptrdiff_t>((transients.size() - 1) / 2);
        // Puts only the middle element in its sorted place, which is all the median needs; the
        // order of the rest is lost.
        std::nth_element(transients.begin(), middle, transients.end());
        summary.medianTransient = *middle;
    }
    // Without soups the mean would divide by zero and there would be no front record.
    if (!soups.empty()) {
        summary.meanPopulation = populations / static_cast<double>(soups.size());
        summary.thumbnailRoot = soups.front().root;
        summary.thumbnailSoup = soups.front().soup;
    }
    return summary;
}

std::string PeriodsJson(const TRuleSummary& summary) {
    std::string json = "{";
    for (const auto& [period, count] : summary.periods) {
        // Only the opening brace is there before the first entry, so that entry gets no comma.
        if (json.size() > 1) json += ',';
        // JSON object keys must be strings, so the period is quoted and the count is not.
        json += '"';
        json += std::to_string(period);
        json += "\":";
        json += std::to_string(count);
    }
    return json + "}";
}

std::string SamplesJson(const TRuleSummary& summary) {
    std::string json = "{";
    for (std::size_t slot = 0; slot < kFateOrder.size(); ++slot) {
        if (slot > 0) json += ',';
        json += '"';
        json += FateName(kFateOrder[slot]);
        json += "\":[";
        for (std::size_t i = 0; i < summary.samples[slot].size(); ++i) {
            const auto& [root, soup] = summary.samples[slot][i];
            json += i > 0 ? ",[" : "[";
            // JsonString writes the root as text, while the soup index goes out as a bare number.
            json += JsonString(root);
            json += ',';
            json += std::to_string(soup);
            json += ']';
        }
        json += ']';
    }
    return json + "}";
}
