// SPDX-License-Identifier: GPL-3.0-or-later
#include "modal.h"

#include <memory>

#include <QAbstractButton>
#include <QApplication>
#include <QDialog>
#include <QElapsedTimer>
#include <QFileDialog>
#include <QLineEdit>
#include <QTest>
#include <QTimer>

namespace {

// Set before the action runs, so it records that a dialog appeared, not that the action succeeded.
bool modalSeen = false;

// Looks again every 10 ms through single-shot timers, which the dialog's own nested event loop
// serves while the opening call is still blocked.
void Poll(const std::shared_ptr<std::function<void(QWidget*)>>& action, const std::shared_ptr<QElapsedTimer>& clock,
          int timeoutMs) {
    QWidget* dialog = QApplication::activeModalWidget();
    if (dialog == nullptr) {
        if (clock->elapsed() < timeoutMs) {
            QTimer::singleShot(10, [=] { Poll(action, clock, timeoutMs); });
        }
        return;
    }
    modalSeen = true;
    (*action)(dialog);
    // The action may have destroyed the dialog, so the pointer is only compared until it proves to
    // be the active one still.
    if (QApplication::activeModalWidget() == dialog) {
        if (auto* asDialog = qobject_cast<QDialog*>(dialog)) {
            asDialog->reject();
        }
    }
}

} // namespace

void WhenModal(std::function<void(QWidget*)> action, int timeoutMs) {
    // Shared ownership keeps the action and clock alive across the rescheduled lambdas, after this
    // function has returned.
    auto shared = std::make_shared<std::function<void(QWidget*)>>(std::move(action));
    auto clock = std::make_shared<QElapsedTimer>();
    clock->start();
    QTimer::singleShot(0, [=] { Poll(shared, clock, timeoutMs); });
}

bool TakeModalSeen() {
    const bool seen = modalSeen;
    modalSeen = false;
    return seen;
}

// The match is exact, including any & mnemonic; without one nothing is clicked, and Poll rejects
// the dialog.
void ClickButton(QWidget* dialog, const QString& text) {
    for (QAbstractButton* button : dialog->findChildren<QAbstractButton*>()) {
        if (button->text() == text) {
            button->click();
            return;
        }
    }
}

void PressKey(QWidget* dialog, int key) {
    QWidget* target = dialog->focusWidget() != nullptr ? dialog->focusWidget() : dialog;
    QTest::keyClick(target, static_cast<Qt::Key>(key));
}

void ChooseFile(QWidget* dialog, const QString& fileName) {
    auto* fileDialog = qobject_cast<QFileDialog*>(dialog);
    if (fileDialog == nullptr) {
        return;
    }
    // This is the object name inside Qt's own file dialog; a native dialog offers no such child.
    auto* edit = fileDialog->findChild<QLineEdit*>(QStringLiteral("fileNameEdit"));
    if (edit == nullptr) {
        return;
    }
    edit->setText(fileName);
    QTest::keyClick(edit, Qt::Key_Return);
}
