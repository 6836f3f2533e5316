// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <optional>

#include <QDialog>

#include "engine/board_state.h"
#include "engine/topology.h"

class QDialogButtonBox;
class QLabel;
class QLineEdit;
class QListWidget;

// A rule typed, with the topology its suffix names, if any (":T96,96").
struct TTypedRule {
    TRuleTable rules{};
    std::optional<TTopology> topology;
};

// "規則を入力": one field that takes a rule as B/S text, a rule number, the
// nine codes or a name, each with a topology suffix or not, says as it is
// typed what rule that is or why it is refused, and lists the named rules to
// pick from. OK only for a rule the board can run.
class TRuleInputDialog final : public QDialog {
public:
    // Opens on `current`, its B/S text selected.
    TRuleInputDialog(QWidget* owner, const TRuleTable& current);

    // The rule the text gives, if the board can run it.
    std::optional<TTypedRule> Rule() const { return rule_; }

    QLineEdit* Text;
    QLabel* Feedback;
    QListWidget* Names;
    QDialogButtonBox* Buttons;

    // Runs the dialog modally: the rule chosen, or nothing when cancelled.
    static std::optional<TTypedRule> Ask(QWidget* owner, const TRuleTable& current);

private:
    void TextEdited();
    void Accept();

    std::optional<TTypedRule> rule_;
    std::optional<TTypedRule> accepted_;
};
