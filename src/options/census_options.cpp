// SPDX-License-Identifier: GPL-3.0-or-later
#include "options/census_options.h"

#include <charconv>

#include "engine/rule_number.h"
#include "options/command_error.h"
#include "english/error_text.h"
#include "engine/rule_input.h"
#include "runtime/utf8_text.h"

namespace {

// Decimal digits only, no sign; nothing if it is not that or too large.
std::optional<std::int64_t> Decimal(std::string_view text) {
    std::int64_t value = 0;
    if (text.empty() || text.find_first_not_of("0123456789") != std::string_view::npos) return std::nullopt;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (error != std::errc() || end != text.data() + text.size()) return std::nullopt;
    return value;
}

} // namespace

std::pair<std::int64_t, std::int64_t> ParseRange(const std::string& option, const std::string& text, std::int64_t least,
                                                 std::int64_t most) {
    const std::string given = option + " " + text + ": ";
    const std::size_t dots = text.find("..");
    const std::optional<std::int64_t> from =
        dots == std::string::npos ? std::nullopt : Decimal(std::string_view(text).substr(0, dots));
    const std::optional<std::int64_t> to =
        dots == std::string::npos ? std::nullopt : Decimal(std::string_view(text).substr(dots + 2));
    if (!from || !to) FailUsage(given + "give a range FROM..TO of decimal numbers, both included, such as 0..7");
    if (*from > *to) FailUsage(given + "the range runs backwards; FROM must not be greater than TO");
    if (*from < least || *to > most) {
        FailUsage(given + "the numbers run from " + std::to_string(least) + " to " + std::to_string(most));
    }
    return {*from, *to};
}

std::vector<std::int32_t> ParseRuleSelection(const std::string& text) {
    std::int64_t first = 0;
    std::int64_t last = kRuleNumbers - 1;
    if (text.find("..") != std::string::npos) {
        std::tie(first, last) = ParseRange("--rules", text, 0, kRuleNumbers - 1);
    } else if (const std::optional<std::int64_t> number = text.size() <= 5 ? Decimal(text) : std::nullopt) {
        // No rule text is digits alone, and nine codes are more than five digits.
        std::tie(first, last) = ParseRange("--rules", text + ".." + text, 0, kRuleNumbers - 1);
    } else if (text != "all") {
        const auto rules = ParseRuleInput(text);
        if (!rules) FailUsage(DescribeRuleOptionError("--rules", rules.error()));
        first = last = RuleNumber(*rules);
    }
    std::vector<std::int32_t> numbers;
    for (std::int64_t rule = first; rule <= last; ++rule) numbers.push_back(static_cast<std::int32_t>(rule));
    return numbers;
}

void CheckSoupRoot(const std::string& root) {
    if (root.empty()) FailUsage("--root: the root must not be empty");
    // The root is stored as SQLite text and printed in JSON, which hold UTF-8 only.
    if (!IsUtf8(root)) FailUsage("--root " + EscapeCharacters(root) + ": the root must be valid UTF-8 text");
}

TCensusSelection ParseCensusSelection(const std::string& rules, const std::string& soups, const std::string& root) {
    TCensusSelection selection{ParseRuleSelection(rules), 0, 0};
    std::tie(selection.first, selection.last) = ParseRange("--soups", soups, 0, kMostSoupIndex);
    CheckSoupRoot(root);
    // Every soup of a run is listed before it starts.
    constexpr std::int64_t kMostSoups = 100'000'000;
    if (selection.last - selection.first + 1 > kMostSoups / static_cast<std::int64_t>(selection.rules.size())) {
        FailUsage("--rules " + rules + " --soups " + soups + ": more than " + std::to_string(kMostSoups) +
                  " soups at once; run the census in parts into the same database");
    }
    return selection;
}

std::string DescribeCensusError(const TCensusError& error) {
    const std::string& path = error.path;
    switch (error.code) {
    case TCensusErrorCode::Open:
        return path + ": cannot open: " + error.detail;
    case TCensusErrorCode::NotACensus:
        return path + ": not a census database (schema_version 1 or 2)";
    case TCensusErrorCode::NoObjects:
        return path +
               ": a census from before objects were counted (schema_version 1) cannot be added to; "
               "`zoltemia-cli merge " +
               path + " -o NEW.sqlite` gives its soups their objects (running them again), then go on into NEW.sqlite";
    case TCensusErrorCode::OtherTopology:
        return path + ": holds a census with --topology " + TopologyName(error.storedTopology) + ", not " +
               TopologyName(error.topology) + "; one database keeps one topology";
    case TCensusErrorCode::OtherMaxGens:
        return path + ": holds a census with --max-gens " + std::to_string(error.storedMaxGens) + ", not " +
               std::to_string(error.maxGens) + "; one database keeps one cap";
    case TCensusErrorCode::Disagree:
        return path + ": rule " + std::to_string(error.rule) + " (" + FormatRule(RuleOfNumber(error.rule)) +
               "), root " + QuoteCharacters(error.root) + ", soup " + std::to_string(error.soup) +
               (error.detail.empty() ? " has another fate than in the databases before it"
                                     : " has another fate than when run again");
    case TCensusErrorCode::Write:
        break;
    }
    return path + ": cannot write: " + error.detail;
}
