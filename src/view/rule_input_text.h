// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <optional>

#include <QString>

#include "engine/board_state.h"
#include "engine/expected.h"
#include "engine/rule_notation.h"
#include "engine/topology.h"

// What a typed rule is, in the window's words, for every place a rule is typed
// (the rule dialog, the rule browser's search).

// "B3678/S34678 Day & Night\n規則番号 19089、コード 222012000"; with a
// topology named, it goes first as in the rule's title: "トーラス B3/S23 Life…".
QString RuleSummaryText(const TRuleTable& rules, std::optional<TTopology> topology = std::nullopt);

// The summary of the rule read, or why it is refused (RuleErrorText).
QString RuleInputText(const TExpected<TRuleTable, TRuleError>& read, std::optional<TTopology> topology = std::nullopt);
