// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/button.h"

#include "platform/events.h"

TButton::TButton(QWidget* parent, const QString& caption) : QPushButton(caption, parent) {
    setAutoDefault(false);
    connect(this, &QPushButton::clicked, this, [this] {
        if (OnClick) {
            DispatchEvent(OnClick);
        }
    });
}
