// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <functional>

#include <QString>
#include <QWidget>

// Acts on the next modal dialog once it is open: `action` gets the dialog and
// must close it. Call before the command that opens the dialog. If no dialog
// opens within the time limit, the pending action is dropped; if the action
// leaves the dialog open, the dialog is rejected so that no test hangs.
void WhenModal(std::function<void(QWidget* dialog)> action, int timeoutMs = 5000);

// True once a WhenModal action has run since the last call.
bool TakeModalSeen();

// Clicks the button of a message box whose text is `text`.
void ClickButton(QWidget* dialog, const QString& text);
// Presses a key on a dialog's focused widget (Enter, Esc).
void PressKey(QWidget* dialog, int key);
// Types a file name into a file dialog and accepts it as the user would.
void ChooseFile(QWidget* dialog, const QString& fileName);
