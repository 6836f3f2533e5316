// SPDX-License-Identifier: GPL-3.0-or-later
#include "cli/gui_application.h"

#include <memory>

#include <QGuiApplication>

namespace {

// The offscreen platform complains about a desktop session it has no use
// for; whatever goes wrong in a picture reaches the user as an error anyway.
void Quiet(QtMsgType, const QMessageLogContext&, const QString&) {}

} // namespace

void EnsureGuiApplication() {
    if (QGuiApplication::instance() != nullptr) return;
    qInstallMessageHandler(Quiet);
    // Fonts need an application; nothing is shown, so no display is needed.
    static int argc = 3;
    static char name[] = "zoltemia-cli";
    static char option[] = "-platform";
    static char platform[] = "offscreen";
    static char* argv[] = {name, option, platform, nullptr};
    static const auto application = std::make_unique<QGuiApplication>(argc, argv);
}
