// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/dialogs.h"

#include <utility>
#include <vector>

#include <QFileDialog>
#include <QFileIconProvider>
#include <QFileInfo>
#include <QFileSystemModel>
#include <QIdentityProxyModel>
#include <QLocale>
#include <QMessageBox>
#include <QPushButton>

namespace {

// Icons and type names from a file's name and kind alone. Qt's own provider
// asks the MIME database, which reads the first bytes of a file whose name
// says too little; a file such as /proc/kmsg never answers, and the dialog
// would hang on it for good. The icons are the style's: the icon theme
// alone may have none, and the dialog then complains of null pixmaps on
// standard error.
class TNameOnlyIconProvider final : public QFileIconProvider {
public:
    TNameOnlyIconProvider() { setOptions(DontUseCustomDirectoryIcons); }

    using QFileIconProvider::icon;
    QIcon icon(const QFileInfo& info) const override { return QFileIconProvider::icon(info.isDir() ? Folder : File); }

    // In the window's language, as a Japanese file manager says it: Qt's
    // own names are English, and the MIME database's follow the locale.
    QString type(const QFileInfo& info) const override {
        if (info.isDir()) {
            return QStringLiteral("フォルダー");
        }
        const QString suffix = info.suffix();
        return suffix.isEmpty() ? QStringLiteral("ファイル") : suffix.toUpper() + QStringLiteral(" ファイル");
    }
};

QString& TitleStore() {
    static QString title;
    return title;
}

int RunCentred(QMessageBox& box) {
    // A box without an owner is centred on the screen.
    box.setWindowModality(Qt::ApplicationModal);
    return box.exec();
}

// The file list's dates in the window's language. The dialog's own model
// writes them in the system locale's, English under C or C.UTF-8.
class TDatesInWindowLanguage : public QIdentityProxyModel {
public:
    static constexpr int kDateColumn = 3;

    QVariant data(const QModelIndex& index, int role) const override {
        const auto* files = qobject_cast<const QFileSystemModel*>(sourceModel());
        if (files == nullptr || role != Qt::DisplayRole || index.column() != kDateColumn) {
            return QIdentityProxyModel::data(index, role);
        }
        return QLocale(QLocale::Japanese, QLocale::Japan)
            .toString(files->lastModified(mapToSource(index)), QLocale::ShortFormat);
    }
};

} // namespace

void SetApplicationTitle(const QString& title) { TitleStore() = title; }

const QString& ApplicationTitle() { return TitleStore(); }

QStringList TFileDialog::NameFilters() const {
    const QStringList parts = Filter.split(QLatin1Char('|'));
    QStringList filters;
    for (qsizetype i = 0; i + 1 < parts.size(); i += 2) {
        QStringList patterns = parts[i + 1].split(QLatin1Char(';'), Qt::SkipEmptyParts);
        // "*.*" means every file, but Qt would take it literally and hide the
        // names without a dot.
        for (QString& pattern : patterns) {
            if (pattern == QStringLiteral("*.*")) {
                pattern = QStringLiteral("*");
            }
        }
        filters << parts[i] + QStringLiteral(" (") + patterns.join(QLatin1Char(' ')) + QLatin1Char(')');
    }
    return filters;
}

bool TFileDialog::Execute() {
    TNameOnlyIconProvider icons; // outlives the dialog and the folder reader it owns
    QFileDialog dialog(owner_);
    dialog.setOption(QFileDialog::DontUseNativeDialog);
    dialog.setIconProvider(&icons);
    dialog.setProxyModel(new TDatesInWindowLanguage);     // the dialog takes it as its child
    dialog.setOption(QFileDialog::HideNameFilterDetails); // show each entry's text as given
    dialog.setAcceptMode(saving_ ? QFileDialog::AcceptSave : QFileDialog::AcceptOpen);
    dialog.setFileMode((Options & ofFileMustExist) != 0 ? QFileDialog::ExistingFile : QFileDialog::AnyFile);
    dialog.setOption(QFileDialog::DontConfirmOverwrite, (Options & ofOverwritePrompt) == 0);
    dialog.setDefaultSuffix(DefaultExt);
    const QStringList filters = NameFilters();
    dialog.setNameFilters(filters);
    if (!filters.isEmpty()) {
        dialog.selectNameFilter(filters.first());
    }
    if (!FileName.isEmpty()) {
        dialog.selectFile(FileName);
    }
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty()) {
        return false;
    }
    FileName = dialog.selectedFiles().first();
    return true;
}

TModalResult MessageDlg(const QString& message, TMsgDlgType type, TMsgDlgButtons buttons, int /*helpContext*/) {
    QMessageBox box;
    switch (type) {
    case TMsgDlgType::mtWarning:
        box.setIcon(QMessageBox::Warning);
        box.setWindowTitle(QStringLiteral("警告"));
        break;
    case TMsgDlgType::mtConfirmation:
        box.setIcon(QMessageBox::Question);
        box.setWindowTitle(QStringLiteral("確認"));
        break;
    }
    box.setText(message);
    struct Choice {
        TMsgDlgBtn button;
        QString caption;
        QMessageBox::ButtonRole role;
        TModalResult result;
    };
    const Choice choices[] = {
        {mbYes, QStringLiteral("はい(&Y)"), QMessageBox::YesRole, TModalResult::mrYes},
        {mbNo, QStringLiteral("いいえ(&N)"), QMessageBox::NoRole, TModalResult::mrNo},
        {mbOK, QStringLiteral("OK"), QMessageBox::AcceptRole, TModalResult::mrOk},
        {mbCancel, QStringLiteral("キャンセル"), QMessageBox::RejectRole, TModalResult::mrCancel},
    };
    std::vector<std::pair<const QAbstractButton*, TModalResult>> added;
    for (const Choice& choice : choices) {
        if ((buttons & choice.button) == 0) continue;
        QPushButton* button = box.addButton(choice.caption, choice.role);
        if (added.empty()) box.setDefaultButton(button);
        if (choice.button == mbCancel) box.setEscapeButton(button);
        added.emplace_back(button, choice.result);
    }
    RunCentred(box);
    const auto* clicked = box.clickedButton();
    for (const auto& [button, result] : added) {
        if (clicked != nullptr && clicked == button && result != TModalResult::mrCancel) return result;
    }
    return (buttons & mbCancel) != 0 ? TModalResult::mrCancel : TModalResult::mrNone;
}

void ShowMessage(const QString& message) {
    QMessageBox box(QMessageBox::NoIcon, ApplicationTitle(), message);
    box.addButton(QStringLiteral("OK"), QMessageBox::AcceptRole);
    RunCentred(box);
}

void ShowErrorBox(const QString& message) {
    QMessageBox box(QMessageBox::Critical, ApplicationTitle(), message);
    box.addButton(QStringLiteral("OK"), QMessageBox::AcceptRole);
    RunCentred(box);
}
