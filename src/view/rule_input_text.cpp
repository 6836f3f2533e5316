// SPDX-License-Identifier: GPL-3.0-or-later
#include "view/rule_input_text.h"

#include "engine/rule_names.h"
#include "engine/rule_number.h"
#include "view/pattern_error_text.h"

QString RuleSummaryText(const TRuleTable& rules, std::optional<TTopology> topology) {
    const QString shownTopology = !topology                       ? QString()
                                  : *topology == TTopology::Torus ? QStringLiteral("トーラス ")
                                                                  : QStringLiteral("壁 ");
    return shownTopology + QString::fromStdString(RuleTitle(rules)) + QStringLiteral("\n規則番号 ") +
           QString::number(RuleNumber(rules)) + QStringLiteral("、コード ") +
           QString::fromStdString(RuleCodeDigits(rules));
}

QString RuleInputText(const TExpected<TRuleTable, TRuleError>& read, std::optional<TTopology> topology) {
    return read ? RuleSummaryText(*read, topology) : RuleErrorText(read.error());
}
