// SPDX-License-Identifier: GPL-3.0-or-later
// Saves the main window's board through the real save dialog under the name
// given, answers the error box that follows, and prints what was seen, one
// "key=value" a line: uid, file-dialog, title, icon, text, buttons, and board,
// picture and selectors ("unchanged" or "changed"). Run by the command tests
// under another user id.
#include <unistd.h>

#include <cstdio>
#include <memory>

#include <QApplication>
#include <QFileDialog>
#include <QTest>

#include "command_fixture.h"
#include "modal.h"

namespace {

const char* IconName(QMessageBox::Icon icon) {
    switch (icon) {
    case QMessageBox::NoIcon:
        return "none";
    case QMessageBox::Information:
        return "information";
    case QMessageBox::Warning:
        return "warning";
    case QMessageBox::Critical:
        return "critical";
    case QMessageBox::Question:
        return "question";
    }
    return "?";
}

const char* Verdict(bool same) { return same ? "unchanged" : "changed"; }

} // namespace

int main(int argc, char** argv) {
    if (argc != 2) {
        return 2;
    }
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) {
        qputenv("QT_QPA_PLATFORM", "offscreen");
    }
    QApplication application(argc, argv);
    SetApplicationTitle(kAppTitle);
    const QString target = QString::fromLocal8Bit(argv[1]);
    {
        auto form = std::make_unique<TForm1>();
        // A board with a history; the selection is the table taken by the
        // step, so that a failed save has nothing to change either.
        for (const QPoint at : {QPoint(12, 12), QPoint(17, 12), QPoint(22, 12)}) {
            QTest::mouseClick(form->screen, Qt::LeftButton, Qt::NoModifier, at);
        }
        form->NextButton->click();
        QTest::mouseClick(form->screen, Qt::LeftButton, Qt::NoModifier, QPoint(302, 402));
        const auto before = CopyOf(form->Board());
        const QImage picture = form->screen->Picture().copy();
        std::array<int, 9> selection{};
        for (std::size_t i = 0; i < selection.size(); ++i) {
            selection[i] = form->RuleGroups()[i]->ItemIndex();
        }

        bool fileDialog = false;
        SeenBox seen;
        AnswerInTurn({[&](QWidget* dialog) {
                          fileDialog = qobject_cast<QFileDialog*>(dialog) != nullptr;
                          ChooseFile(dialog, target);
                      },
                      RecordAndClick(seen, QStringLiteral("OK"))});
        form->MenuSave->Click();

        std::array<int, 9> after{};
        for (std::size_t i = 0; i < after.size(); ++i) {
            after[i] = form->RuleGroups()[i]->ItemIndex();
        }
        std::printf("uid=%u\n", static_cast<unsigned>(::geteuid()));
        std::printf("file-dialog=%d\n", fileDialog ? 1 : 0);
        std::printf("title=%s\n", seen.title.toUtf8().constData());
        std::printf("icon=%s\n", IconName(seen.icon));
        std::printf("text=%s\n", seen.text.toUtf8().constData());
        std::printf("buttons=%s\n", seen.buttons.join(QLatin1Char(',')).toUtf8().constData());
        std::printf("board=%s\n", Verdict(SameBoard(form->Board(), *before)));
        std::printf("picture=%s\n", Verdict(SamePicture(form->screen->Picture(), picture)));
        std::printf("selectors=%s\n", Verdict(after == selection));
        std::fflush(stdout);
    }
    return 0;
}
