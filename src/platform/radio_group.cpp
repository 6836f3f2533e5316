// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/radio_group.h"

#include <algorithm>

TRadioGroup::TRadioGroup(QWidget* parent) : QGroupBox(parent), group_(this) {
    group_.setExclusive(true);
    // Qt reports only a user's click (or click()) here, not setChecked.
    connect(&group_, &QButtonGroup::idClicked, this, [this](int index) {
        if (OnClick) {
            OnClick(index);
        }
    });
    // A flat single-line frame with the caption set into its top edge.
    setStyleSheet(QStringLiteral("QGroupBox { border: 1px solid #808080; margin-top: 6px; }"
                                 "QGroupBox::title { subcontrol-origin: margin; left: 7px; padding: 0 1px; }"));
}

void TRadioGroup::SetColumns(int columns) {
    columns_ = std::max(columns, 1);
    Arrange();
}

void TRadioGroup::AddItem(const QString& text) {
    auto* button = new QRadioButton(text, this); // owned by the group box
    // The style sheet keeps the group's font from reaching its items, so the
    // items take it explicitly.
    button->setFont(font());
    group_.addButton(button, static_cast<int>(buttons_.size()));
    buttons_.push_back(button);
    Arrange();
    button->show();
}

QStringList TRadioGroup::Items() const {
    QStringList items;
    for (const QRadioButton* button : buttons_) {
        items << button->text();
    }
    return items;
}

void TRadioGroup::SetItemIndex(int index) {
    const int count = static_cast<int>(buttons_.size());
    index = std::clamp(index, -1, count - 1);
    if (index >= 0) {
        buttons_[static_cast<std::size_t>(index)]->setChecked(true);
        return;
    }
    // An exclusive group refuses to uncheck its last checked button.
    group_.setExclusive(false);
    for (QRadioButton* button : buttons_) {
        button->setChecked(false);
    }
    group_.setExclusive(true);
}

int TRadioGroup::ItemIndex() const { return group_.checkedId(); }

void TRadioGroup::resizeEvent(QResizeEvent* event) {
    QGroupBox::resizeEvent(event);
    Arrange();
}

// Items fill the area below the caption in equal columns, row after row.
void TRadioGroup::Arrange() {
    if (buttons_.empty()) {
        return;
    }
    const int top = fontMetrics().height() - 2;
    const int rows = (static_cast<int>(buttons_.size()) + columns_ - 1) / columns_;
    const int columnWidth = (width() - 8) / columns_;
    const int rowHeight = std::max((height() - top - 1) / rows, 1);
    for (std::size_t i = 0; i < buttons_.size(); ++i) {
        const int column = static_cast<int>(i) % columns_;
        const int row = static_cast<int>(i) / columns_;
        buttons_[i]->setGeometry(4 + column * columnWidth, top + row * rowHeight, columnWidth, rowHeight);
    }
}
