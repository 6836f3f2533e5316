// SPDX-License-Identifier: GPL-3.0-or-later
#include "engine/rule_input.h"

#include <algorithm>
#include <string>

#include "engine/rule_number.h"

namespace {

// Turns typed rule text into a rule table by choosing how to read it. A core that is not digits
// alone goes to ParseRule, exactly kRuleCount digits are read as codes, and other digits as a rule
// number. An error from RuleCore is returned before any of these is tried.
bool IsDigit(char c) { return c >= '0' && c <= '9'; }

TRuleError DigitsError(TRuleErrorCode code, std::string_view rule, std::int32_t count, std::string detail) {
    return TRuleError{code, std::string(rule), count, count, std::move(detail)};
}

} // namespace

TExpected<TRuleTable, TRuleError> ParseRuleInput(std::string_view text) {
    // Numbers and codes take the topology suffix as notation does: "18467:T96,96".
    const auto core = RuleCore(text);
    if (!core) return core.error();
    const std::size_t first = text.find_first_not_of(" \t\r\n");
    // `rule` keeps the topology suffix and is what errors quote; `digits` is the core alone.
    const std::string_view rule = text.substr(first, text.find_last_not_of(" \t\r\n") - first + 1);
    const std::string_view digits = core->substr(0, core->find_last_not_of(" \t\r\n") + 1);
    if (!std::all_of(digits.begin(), digits.end(), IsDigit)) {
        return ParseRule(text);
    }
    if (digits.size() == static_cast<std::size_t>(kRuleCount)) {
        if (const auto codes = ParseRuleCodes(digits)) return *codes;
        // The position doubles as the neighbour count: "221022322" reports count 6 and the detail
        // "3".
        const std::size_t wrong = digits.find_first_not_of("012");
        return DigitsError(TRuleErrorCode::CodeOutOfRange, rule, static_cast<std::int32_t>(wrong),
                           std::string(1, digits[wrong]));
    }
    // Leading zeros change nothing; more than five digits past them is too large anyway.
    const std::string_view significant = digits.substr(std::min(digits.find_first_not_of('0'), digits.size()));
    // Six digits reach at most 999999, so the sum cannot overflow. All zeros leave `significant`
    // empty and the number 0.
    std::int32_t number = 0;
    for (const char c : significant.substr(0, 6)) number = number * 10 + (c - '0');
    if (significant.size() > 5 || number >= kRuleNumbers) {
        return DigitsError(TRuleErrorCode::NumberOutOfRange, rule, -1, std::string(digits));
    }
    return RuleOfNumber(number);
}
