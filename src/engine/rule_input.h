// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <string_view>

#include "engine/board_state.h"
#include "engine/expected.h"
#include "engine/rule_notation.h"

// A rule as a user types it, wherever one is asked for: everything ParseRule
// reads (B/S, S/B, names), plus a rule number 0..19682 ("18467") and the nine
// codes ("221022222", rule_number.h), either with the topology suffix notation
// takes ("18467:T96,96"; RuleTopology tells it). Nine digits are always codes;
// other digits alone are a number. No B/S text is digits alone: S/B has its slash.
TExpected<TRuleTable, TRuleError> ParseRuleInput(std::string_view text);
