// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/events.h"

#include <exception>

#include "platform/dialogs.h"

void DispatchEvent(const std::function<void()>& handler) {
    try {
        handler();
    } catch (const std::exception& error) {
        ShowErrorBox(QString::fromUtf8(error.what()));
    }
}
