#include "platform/application.h"

#include <QLibraryInfo>

#include "platform/dialogs.h"

TApplication* Application = nullptr;

TApplication::TApplication(int& argc, char** argv) : app_(argc, argv) {
    // The toolkit's own texts (file dialogs, questions) in Japanese where a
    // translation is installed.
    if (translator_.load(QLocale(QLocale::Japanese), QStringLiteral("qtbase"), QStringLiteral("_"),
                         QLibraryInfo::path(QLibraryInfo::TranslationsPath))) {
        QApplication::installTranslator(&translator_);
    }
    Application = this;
}

TApplication::~TApplication() { Application = nullptr; }

void TApplication::SetTitle(const QString& title) { SetApplicationTitle(title); }

QString TApplication::Title() const { return ApplicationTitle(); }

int TApplication::Run() {
    if (mainForm_ != nullptr) {
        mainForm_->show();
    }
    return QApplication::exec();
}

void TApplication::Terminate() { QMetaObject::invokeMethod(&app_, &QCoreApplication::quit, Qt::QueuedConnection); }
