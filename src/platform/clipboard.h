// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QString>

// The desktop's clipboard, as text.

// The clipboard's text; empty when it holds none.
QString ClipboardText();

// Puts `text` on the clipboard, and where the desktop has one also into the
// selection that a middle click pastes.
void SetClipboardText(const QString& text);
