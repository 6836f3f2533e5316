// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <cstdint>

#include "engine/board_state.h"

// The rule table as two sets of neighbour counts: bit n of `birth` is set when
// count n gives birth, bit n of `keep` when it keeps the cell. Every other code
// acts as death, so a count may be in neither set but never in both.
struct TRuleActions {
    std::uint32_t birth = 0;
    std::uint32_t keep = 0;
};

constexpr TRuleActions RuleActions(const TRuleTable& rules) {
    TRuleActions actions;
    for (std::int32_t n = 0; n < kRuleCount; ++n) {
        const std::int32_t code = rules[static_cast<std::size_t>(n)];
        if (code == ruleBirth) actions.birth |= 1U << n;
        if (code == ruleKeep) actions.keep |= 1U << n;
    }
    return actions;
}
