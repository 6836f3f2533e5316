// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <optional>
#include <span>
#include <string>
#include <string_view>

#include "engine/board_state.h"

// The life community's names for rules: those this board can run, whose birth
// counts all survive too, and well-known ones it cannot, refused for the count
// born without surviving.

struct TNamedRule {
    std::string_view name;     // as the community writes it: "Day & Night"
    std::string_view notation; // "B3678/S34678"
};

// In the order a user meets them: Life first, then by name.
std::span<const TNamedRule> NamedRules();

// The named rule `text` names, matched ignoring case, blanks and punctuation,
// an "&" also spelled "and" ("DAY&NIGHT" and "day and night" are "Day & Night").
std::optional<TRuleTable> RuleOfName(std::string_view text);

// The community's names for rules with a count born without surviving, which
// this board cannot run: "Seeds", "B2/S". In the order of their names.
std::span<const TNamedRule> UnrunnableNamedRules();
// The one of them `text` names, matched as RuleOfName matches.
std::optional<TNamedRule> UnrunnableRuleOfName(std::string_view text);

// The name of `rules`, or empty when it has none. Codes outside 0..2 act as death.
std::string_view RuleName(const TRuleTable& rules);

// "B3/S23 Life", or the B/S text alone for a rule without a name.
std::string RuleTitle(const TRuleTable& rules);
