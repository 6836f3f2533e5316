// SPDX-License-Identifier: GPL-3.0-or-later
#include "window/rule_input_dialog.h"

#include <string>

#include <QDialogButtonBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QVBoxLayout>

#include "engine/rule_input.h"
#include "engine/rule_names.h"
#include "engine/rule_notation.h"
#include "platform/dialogs.h"
#include "platform/fonts.h"
#include "view/rule_input_text.h"

TRuleInputDialog::TRuleInputDialog(QWidget* owner, const TRuleTable& current) : QDialog(owner) {
    setWindowTitle(QStringLiteral("規則を入力"));
    setFont(SystemFont(12));
    auto* layout = new QVBoxLayout(this);
    auto* prompt = new QLabel(QStringLiteral("規則 (B3/S23、23/3、規則番号 18467、コード 221022222、名前 Life):"));
    layout->addWidget(prompt);
    Text = new QLineEdit(QString::fromStdString(FormatRule(current)));
    Text->setObjectName(QStringLiteral("ruleText"));
    prompt->setBuddy(Text);
    layout->addWidget(Text);
    Feedback = new QLabel;
    Feedback->setObjectName(QStringLiteral("ruleFeedback"));
    Feedback->setWordWrap(true);
    // However long the text typed, the reason wraps within the dialog's width.
    Feedback->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
    // Two lines always, so the dialog does not jump as the text changes.
    Feedback->setMinimumHeight(Feedback->fontMetrics().lineSpacing() * 3);
    Feedback->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    layout->addWidget(Feedback);
    layout->addWidget(new QLabel(QStringLiteral("名前のある規則:")));
    Names = new QListWidget;
    Names->setObjectName(QStringLiteral("ruleNames"));
    for (const TNamedRule& named : NamedRules()) {
        auto* item = new QListWidgetItem(
            QString::fromUtf8(named.name.data(), static_cast<qsizetype>(named.name.size())) + QStringLiteral("  ") +
            QString::fromUtf8(named.notation.data(), static_cast<qsizetype>(named.notation.size())));
        item->setData(Qt::UserRole, QString::fromUtf8(named.name.data(), static_cast<qsizetype>(named.name.size())));
        Names->addItem(item);
    }
    layout->addWidget(Names);
    Buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel);
    Buttons->button(QDialogButtonBox::Cancel)->setText(QStringLiteral("キャンセル"));
    layout->addWidget(Buttons);
    resize(420, 420);

    connect(Text, &QLineEdit::textChanged, this, [this] { TextEdited(); });
    // A pick puts the name in the field, which says what it is.
    connect(Names, &QListWidget::currentItemChanged, this, [this](QListWidgetItem* item) {
        if (item != nullptr) Text->setText(item->data(Qt::UserRole).toString());
    });
    connect(Names, &QListWidget::itemActivated, this, [this] { Accept(); });
    connect(Buttons, &QDialogButtonBox::accepted, this, [this] { Accept(); });
    connect(Buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    TextEdited();
    Text->selectAll();
    Text->setFocus();
}

void TRuleInputDialog::TextEdited() {
    const std::string text = Text->text().toStdString();
    const auto read = ParseRuleInput(text);
    const std::optional<TTopology> topology = SuffixTopology(text);
    rule_ = read ? std::optional(TTypedRule{*read, topology}) : std::nullopt;
    Feedback->setText(RuleInputText(read, topology));
    Buttons->button(QDialogButtonBox::Ok)->setEnabled(rule_.has_value());
}

// The rule as accepted: the list may move its current item as the dialog
// closes, which must not change the answer.
void TRuleInputDialog::Accept() {
    if (!rule_) return;
    accepted_ = rule_;
    accept();
}

std::optional<TTypedRule> TRuleInputDialog::Ask(QWidget* owner, const TRuleTable& current) {
    TRuleInputDialog dialog(owner, current);
    if (dialog.exec() != QDialog::Accepted) return std::nullopt;
    return dialog.accepted_;
}
