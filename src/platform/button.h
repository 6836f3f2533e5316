// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <functional>
#include <vector>

#include <QKeySequence>
#include <QList>
#include <QPushButton>

class QShortcut;

// A push button; "&" in the caption marks the access key.
class TButton : public QPushButton {
public:
    TButton(QWidget* parent, const QString& caption);

    void SetCaption(const QString& caption);
    QString Caption() const { return text(); }

    // Keys that click the button from anywhere in its window whatever its
    // caption says. One that the caption's own access key already gives
    // stands aside meanwhile, so that the two never make the key ambiguous.
    void SetKeys(const QList<QKeySequence>& keys);

    std::function<void()> OnClick;

private:
    void MatchKeysToCaption();

    std::vector<QShortcut*> keys_;
};
