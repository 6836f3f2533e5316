// SPDX-License-Identifier: GPL-3.0-or-later
// The file dialogs and message boxes as a user meets them: nothing on
// standard error, and the file list's types in Japanese.
#include <QDir>
#include <QFile>
#include <QFileSystemModel>
#include <QTemporaryDir>
#include <QTest>
#include <gtest/gtest.h>

#include "modal.h"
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

    TQtMessages::Seen().clear();
    const TQtMessages messages;
    TOpenDialog open(nullptr);
    TSaveDialog save(nullptr);
    for (TFileDialog* dialog : {static_cast<TFileDialog*>(&open), static_cast<TFileDialog*>(&save)}) {
        dialog->Filter = QStringLiteral("すべてのファイル|*.*");
        dialog->FileName = folder.filePath(QStringLiteral("board.lfd"));
        QStringList types;
        WhenModal([&](QWidget* shown) { types = ShownTypes(shown, folder, names); }, 30000);
        EXPECT_FALSE(dialog->Execute());
        EXPECT_TRUE(TakeModalSeen());
        EXPECT_EQ(types, japanese);
    }
    WhenModal([](QWidget* box) { ClickButton(box, QStringLiteral("OK")); }, 30000);
    ShowMessage(QStringLiteral("規則一覧ではありません。"));
    WhenModal([](QWidget* box) { ClickButton(box, QStringLiteral("OK")); }, 30000);
    ShowErrorBox(QStringLiteral("エラー"));
    WhenModal([](QWidget* box) { ClickButton(box, QStringLiteral("OK")); }, 30000);
    EXPECT_EQ(MessageDlg(QStringLiteral("破棄しますか？"), TMsgDlgType::mtWarning, mbOK | mbCancel, 0),
              TModalResult::mrOk);
    EXPECT_EQ(TQtMessages::Seen(), QStringList());
}

} // namespace
