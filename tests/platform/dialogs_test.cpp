// SPDX-License-Identifier: GPL-3.0-or-later
// The file dialogs and message boxes as a user meets them: nothing on
// standard error, and the file list's types in Japanese.
#include <QDir>
#include <QFile>
#include <QAbstractButton>
#include <QFileSystemModel>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QTest>
#include <QTranslator>
#include <QTreeView>
#include <gtest/gtest.h>

#include "modal.h"
#include "platform/application.h"
#include "platform/dialogs.h"
#include "qstring_print.h"

namespace {

// Every message Qt prints while it lives. The offscreen platform's note that
// it cannot take size hints is its own, and no desktop platform prints it.
class TQtMessages {
public:
    TQtMessages() { previous_ = qInstallMessageHandler(Keep); }
    ~TQtMessages() { qInstallMessageHandler(previous_); }
    TQtMessages(const TQtMessages&) = delete;
    TQtMessages& operator=(const TQtMessages&) = delete;

    static QStringList& Seen() {
        static QStringList seen;
        return seen;
    }

private:
    static void Keep(QtMsgType, const QMessageLogContext&, const QString& message) {
        if (message != QStringLiteral("This plugin does not support propagateSizeHints()")) Seen() << message;
    }

    QtMessageHandler previous_ = nullptr;
};

// The type column of each name in `folder`, once the dialog's folder reader
// has filled it in.
QStringList ShownTypes(QWidget* dialog, const QDir& folder, const QStringList& names) {
    auto* model = dialog->findChild<QFileSystemModel*>();
    if (model == nullptr) return {QStringLiteral("(no file list)")};
    QStringList types;
    for (const QString& name : names) {
        const QModelIndex index = model->index(folder.filePath(name));
        const bool read = QTest::qWaitFor([&] { return !model->type(index).isEmpty(); }, 30000);
        types << (read ? model->type(index) : QStringLiteral("(never read)"));
    }
    return types;
}

// The date column of each name in `folder` as the dialog's list shows it.
QStringList ShownDates(QWidget* dialog, const QStringList& names) {
    auto* list = dialog->findChild<QTreeView*>();
    if (list == nullptr) return {QStringLiteral("(no file list)")};
    QStringList dates;
    for (const QString& name : names) {
        QString date;
        const bool shown = QTest::qWaitFor(
            [&] {
                const QAbstractItemModel* files = list->model();
                for (int row = 0; row < files->rowCount(list->rootIndex()); ++row) {
                    if (files->index(row, 0, list->rootIndex()).data().toString() != name) continue;
                    date = files->index(row, 3, list->rootIndex()).data().toString();
                    return !date.isEmpty();
                }
                return false;
            },
            30000);
        dates << (shown ? date : QStringLiteral("(never shown)"));
    }
    return dates;
}

QStringList ButtonTexts(QWidget* dialog) {
    QStringList texts;
    for (const QAbstractButton* button : dialog->findChildren<QAbstractButton*>()) {
        if (button->isVisible() && !button->text().isEmpty()) texts << button->text();
    }
    return texts;
}

TEST(Dialogs, FileDialogsAndMessageBoxesPrintNothingAndNameTypesInJapanese) {
    QTemporaryDir temporary;
    ASSERT_TRUE(temporary.isValid());
    const QDir folder(temporary.path());
    ASSERT_TRUE(folder.mkdir(QStringLiteral("sub")));
    for (const char* name : {"board.lfd", "README"}) {
        QFile file(folder.filePath(QString::fromLatin1(name)));
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    }
    const QStringList names = {QStringLiteral("sub"), QStringLiteral("board.lfd"), QStringLiteral("README")};
    const QStringList japanese = {QStringLiteral("フォルダー"), QStringLiteral("LFD ファイル"),
                                  QStringLiteral("ファイル")};

    // The toolkit's texts in Japanese, as the program has them.
    QTranslator toolkitTexts;
    ASSERT_TRUE(InstallToolkitTexts(toolkitTexts));
    TQtMessages::Seen().clear();
    const TQtMessages messages;
    TOpenDialog open(nullptr);
    TSaveDialog save(nullptr);
    for (TFileDialog* dialog : {static_cast<TFileDialog*>(&open), static_cast<TFileDialog*>(&save)}) {
        dialog->Filter = QStringLiteral("すべてのファイル|*.*");
        dialog->FileName = folder.filePath(QStringLiteral("board.lfd"));
        QStringList types, dates, buttons;
        WhenModal(
            [&](QWidget* shown) {
                types = ShownTypes(shown, folder, names);
                dates = ShownDates(shown, names);
                buttons = ButtonTexts(shown);
            },
            30000);
        EXPECT_FALSE(dialog->Execute());
        EXPECT_TRUE(TakeModalSeen());
        EXPECT_EQ(types, japanese);
        // Dates as Japanese writes them, whatever the system's locale: 2026/12/18 9:41.
        const QRegularExpression japaneseDate(QStringLiteral("^\\d{4}/\\d{2}/\\d{2} \\d{1,2}:\\d{2}$"));
        ASSERT_EQ(dates.size(), names.size());
        for (const QString& date : dates) EXPECT_TRUE(japaneseDate.match(date).hasMatch()) << date.toStdString();
        EXPECT_TRUE(buttons.contains(QStringLiteral("キャンセル"))) << buttons.join(QLatin1Char(',')).toStdString();
    }
    WhenModal([](QWidget* box) { ClickButton(box, QStringLiteral("OK")); }, 30000);
    ShowMessage(QStringLiteral("規則一覧ではありません。"));
    WhenModal([](QWidget* box) { ClickButton(box, QStringLiteral("OK")); }, 30000);
    ShowErrorBox(QStringLiteral("エラー"));
    // Every dialog spells Cancel alike, the toolkit's file dialogs and ours.
    QStringList buttons;
    WhenModal(
        [&](QWidget* box) {
            buttons = ButtonTexts(box);
            ClickButton(box, QStringLiteral("OK"));
        },
        30000);
    EXPECT_EQ(MessageDlg(QStringLiteral("破棄しますか？"), TMsgDlgType::mtWarning, mbOK | mbCancel, 0),
              TModalResult::mrOk);
    EXPECT_EQ(buttons, (QStringList{QStringLiteral("OK"), QStringLiteral("キャンセル")}));
    EXPECT_EQ(TQtMessages::Seen(), QStringList());
}

} // namespace
