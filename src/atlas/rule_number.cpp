// SPDX-License-Identifier: GPL-3.0-or-later
#include "atlas/rule_number.h"

// Turns each code into a character by its offset from '0', so codes must be single digits.
std::string RuleCodes(const TRuleTable& rules) {
    std::string codes;
    for (const std::int32_t code : rules) codes += static_cast<char>('0' + code);
    return codes;
}
