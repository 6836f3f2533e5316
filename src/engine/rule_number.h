// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "engine/board_state.h"

// Every rule the board runs has a number: its nine codes (count 0 first; 0
// birth, 1 keep, 2 death) read as a base-3 numeral whose first digit, count
// 0, leads: "222222222" is 19682, and B3/S23, "221022222", is 18467.
inline constexpr std::int32_t kRuleNumbers = 19683; // 3^9

// Codes outside 0..2 count as death (2), as in the step.
std::int32_t RuleNumber(const TRuleTable& rules);
// `number` in 0..kRuleNumbers - 1.
TRuleTable RuleOfNumber(std::int32_t number);

// The nine codes as digits, count 0 first: "221022222".
std::string RuleCodeDigits(const TRuleTable& rules);
// Nine digits 0..2, else nothing.
std::optional<TRuleTable> ParseRuleCodes(std::string_view text);
