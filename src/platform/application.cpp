// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/application.h"

#include <QLibraryInfo>
#include <QTimer>

#include "platform/dialogs.h"

TApplication* Application = nullptr;

bool InstallToolkitTexts(QTranslator& translator) {
    return translator.load(QLocale(QLocale::Japanese), QStringLiteral("qtbase"), QStringLiteral("_"),
                           QLibraryInfo::path(QLibraryInfo::TranslationsPath)) &&
           QApplication::installTranslator(&translator);
}

TApplication::TApplication(int& argc, char** argv) : app_(argc, argv) {
    InstallToolkitTexts(translator_);
    // QApplication has removed its own options and counted down argc.
    for (int i = 1; i < argc; ++i) {
        arguments_.emplace_back(argv[i]);
    }
    Application = this;
}

TApplication::~TApplication() { Application = nullptr; }

void TApplication::SetTitle(const QString& title) { SetApplicationTitle(title); }

QString TApplication::Title() const { return ApplicationTitle(); }

void TApplication::SetDesktopFileName(const QString& name) { QGuiApplication::setDesktopFileName(name); }

int TApplication::Run(const std::function<void()>& onceShown) {
    if (mainForm_ != nullptr) {
        mainForm_->show();
    }
    if (onceShown) {
        QTimer::singleShot(0, &app_, onceShown);
    }
    return QApplication::exec();
}

void TApplication::Terminate() { QMetaObject::invokeMethod(&app_, &QCoreApplication::quit, Qt::QueuedConnection); }
