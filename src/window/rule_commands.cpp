// SPDX-License-Identifier: GPL-3.0-or-later
// The rule commands of the main window beyond the selectors: a rule typed or
// picked by name, a rule drawn at random, and the rule's title on screen.
#include "engine/rule_names.h"
#include "engine/rule_number.h"
#include "window/main_window.h"
#include "window/rule_input_dialog.h"

void TForm1::EnterRule() {
    if (const auto typed = TRuleInputDialog::Ask(this, document.Board().rules)) {
        ApplyRules(typed->rules, typed->topology);
    }
}

// Any of the 3^9 tables, the one in use included: a draw, not a change.
void TForm1::RandomRule() { ApplyRules(RuleOfNumber(random.R(kRuleNumbers))); }

void TForm1::ShowRuleTitle() {
    const TRuleTable& rules = document.Board().rules;
    // The torus goes first, where a long rule name cannot push it out of sight.
    const QString topology = document.Topology() == TTopology::Torus ? QStringLiteral("トーラス ") : QString();
    ruleTitleP->SetCaption(topology + QString::fromStdString(RuleTitle(rules)));
    ruleTitleP->setToolTip(QStringLiteral("規則番号 ") + QString::number(RuleNumber(rules)));
}
