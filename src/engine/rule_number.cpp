// SPDX-License-Identifier: GPL-3.0-or-later
#include "engine/rule_number.h"

#include "engine/rule_notation.h"

std::int32_t RuleNumber(const TRuleTable& rules) {
    std::int32_t number = 0;
    for (const std::int32_t code : NormalisedRules(rules)) number = number * 3 + code;
    return number;
}

TRuleTable RuleOfNumber(std::int32_t number) {
    TRuleTable rules{};
    for (std::size_t n = rules.size(); n-- > 0;) {
        rules[n] = number % 3;
        number /= 3;
    }
    return rules;
}

std::string RuleCodeDigits(const TRuleTable& rules) {
    std::string codes;
    for (const std::int32_t code : NormalisedRules(rules)) codes += static_cast<char>('0' + code);
    return codes;
}

std::optional<TRuleTable> ParseRuleCodes(std::string_view text) {
    if (text.size() != static_cast<std::size_t>(kRuleCount)) return std::nullopt;
    TRuleTable rules{};
    for (std::size_t n = 0; n < text.size(); ++n) {
        if (text[n] < '0' || text[n] > '2') return std::nullopt;
        rules[n] = text[n] - '0';
    }
    return rules;
}
