// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <functional>

#include <QPushButton>

// A push button; "&" in the caption marks the access key.
class TButton : public QPushButton {
public:
    TButton(QWidget* parent, const QString& caption);

    void SetCaption(const QString& caption) { setText(caption); }
    QString Caption() const { return text(); }

    std::function<void()> OnClick;
};
