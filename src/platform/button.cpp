// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/button.h"

#include <QShortcut>

#include "platform/events.h"

TButton::TButton(QWidget* parent, const QString& caption) : QPushButton(caption, parent) {
    setAutoDefault(false);
    connect(this, &QPushButton::clicked, this, [this] {
        if (OnClick) {
            DispatchEvent(OnClick);
        }
    });
}

void TButton::SetCaption(const QString& caption) {
    setText(caption);
    MatchKeysToCaption();
}

void TButton::SetKeys(const QList<QKeySequence>& keys) {
    for (QShortcut* key : keys_) delete key;
    keys_.clear();
    for (const QKeySequence& sequence : keys) {
        auto* key = new QShortcut(sequence, this, nullptr, nullptr, Qt::WindowShortcut);
        connect(key, &QShortcut::activated, this, [this] {
            if (isEnabled() && isVisible()) click();
        });
        keys_.push_back(key);
    }
    MatchKeysToCaption();
}

void TButton::MatchKeysToCaption() {
    const QKeySequence accessKey = QKeySequence::mnemonic(text());
    for (QShortcut* key : keys_) key->setEnabled(key->key() != accessKey);
}
