// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "engine/board_state.h"

// Rules numbered by their nine codes read as a base-3 numeral, count 0 the
// leading digit: "000000000" is 0, B3/S23 ("221022222") is 18467, "222222222"
// is 19682. Every atlas table is keyed by this number.
inline constexpr std::int32_t kRuleNumbers = 19683; // 3^9

// The codes must be 0..2 (see NormalisedRules).
constexpr std::int32_t RuleNumber(const TRuleTable& rules) {
    std::int32_t number = 0;
    for (const std::int32_t code : rules) number = number * 3 + code;
    return number;
}

constexpr TRuleTable RulesOfNumber(std::int32_t number) {
    TRuleTable rules{};
    for (std::int32_t count = kRuleCount - 1; count >= 0; --count) {
        rules[static_cast<std::size_t>(count)] = number % 3;
        number /= 3;
    }
    return rules;
}

// The nine codes as digits, count 0 first: "221022222".
std::string RuleCodes(const TRuleTable& rules);
