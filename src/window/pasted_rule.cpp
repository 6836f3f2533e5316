// SPDX-License-Identifier: GPL-3.0-or-later
#include "window/pasted_rule.h"

#include "engine/rule_names.h"
#include "engine/rule_notation.h"
#include "platform/dialogs.h"
#include "storage/pattern_rule.h"
#include "view/pattern_error_text.h"

namespace {

QString Title(const TRuleTable& rules) { return QString::fromStdString(RuleTitle(rules)); }

// As the menu "境界" names them.
QString TopologyText(TTopology topology) {
    return topology == TTopology::Torus ? QStringLiteral("トーラス") : QStringLiteral("壁");
}

// The question for what differs: the rule, the topology or both.
QString Question(const TRuleTable& rules, TTopology topology, const TRuleTable& boardRules, TTopology boardTopology,
                 bool otherRules, bool otherTopology) {
    const QString cellsOnly = QStringLiteral("いいえ: セルだけを貼り付けます。");
    if (!otherTopology) {
        return QStringLiteral("パターンの規則は ") + Title(rules) + QStringLiteral("、盤面の規則は ") +
               Title(boardRules) +
               QStringLiteral(" です。\nパターンの規則も取り込みますか？\n\nはい: セルと規則を貼り付けます。\n") +
               cellsOnly;
    }
    if (!otherRules) {
        return QStringLiteral("パターンの境界は") + TopologyText(topology) + QStringLiteral("、盤面の境界は") +
               TopologyText(boardTopology) +
               QStringLiteral("です。\nパターンの境界も取り込みますか？\n\nはい: セルと境界を貼り付けます。\n") +
               cellsOnly;
    }
    return QStringLiteral("パターンの規則は ") + Title(rules) + QStringLiteral(" で境界は") + TopologyText(topology) +
           QStringLiteral("、盤面の規則は ") + Title(boardRules) + QStringLiteral(" で境界は") +
           TopologyText(boardTopology) +
           QStringLiteral("です。\nパターンの規則と境界も取り込みますか？\n\n"
                          "はい: セルと規則と境界を貼り付けます。\n") +
           cellsOnly;
}

} // namespace

TPastedRule AskPastedRule(const TPattern& pattern, const TRuleTable& boardRules, TTopology boardTopology) {
    if (pattern.rule.empty()) return {};
    const auto rules = PatternRule(pattern);
    if (!rules) {
        const QString text = RuleErrorText(rules.error().rule) +
                             QStringLiteral("\nセルだけを貼り付けます。盤面の規則 ") + Title(boardRules) +
                             QStringLiteral(" はそのままです。");
        return {MessageDlg(text, TMsgDlgType::mtConfirmation, mbOK | mbCancel, 0) == TModalResult::mrOk, {}, {}};
    }
    // Codes outside 0..2 act as death: such a board runs the pattern's rule already.
    const bool otherRules = *rules != NormalisedRules(boardRules);
    const TTopology topology = RuleTopology(pattern.rule);
    const bool otherTopology = topology != boardTopology;
    if (!otherRules && !otherTopology) return {};
    const QString text = Question(*rules, topology, boardRules, boardTopology, otherRules, otherTopology);
    switch (MessageDlg(text, TMsgDlgType::mtConfirmation, mbYes | mbNo | mbCancel, 0)) {
    case TModalResult::mrYes:
        return {true, otherRules ? std::optional(*rules) : std::nullopt,
                otherTopology ? std::optional(topology) : std::nullopt};
    case TModalResult::mrNo:
        return {true, std::nullopt, std::nullopt};
    default:
        return {false, std::nullopt, std::nullopt};
    }
}
