// SPDX-License-Identifier: GPL-3.0-or-later
#include "storage/pattern_rule.h"

#include "engine/rule_notation.h"

TExpected<TRuleTable, TPatternError> PatternRule(const TPattern& pattern) {
    if (pattern.rule.empty()) {
        return kDefaultRules;
    }
    auto rules = ParseRule(pattern.rule);
    if (!rules) {
        TPatternError error;
        error.code = TPatternErrorCode::BadRule;
        error.line = pattern.ruleLine;
        error.rule = rules.error();
        return error;
    }
    return *rules;
}
