// SPDX-License-Identifier: GPL-3.0-or-later
#include "window/program_entry.h"

#include <filesystem>
#include <functional>
#include <memory>

#include "platform/application.h"
#include "platform/events.h"
#include "window/main_window.h"
#include "window/window_texts.h"

namespace {

const QString kDesktopEntry = QStringLiteral("org.zoltemia.Zoltemia");

} // namespace

int ProgramEntry(int argc, char** argv) {
    TApplication application(argc, argv);
    application.SetTitle(kAppTitle);
    application.SetDesktopFileName(kDesktopEntry);
    std::unique_ptr<TForm1> form;
    application.CreateForm(form);
    // `zoltemia FILE` opens FILE as a drop would, once the window is up, so
    // that a refusal shows over it. Any further argument is ignored.
    std::function<void()> openArgument;
    if (!application.Arguments().empty()) {
        openArgument = [window = form.get(), path = std::filesystem::path(application.Arguments().front())] {
            DispatchEvent([&] { window->OpenFile(path); });
        };
    }
    const int result = application.Run(openArgument);
    form.reset(); // destroys the window after the loop has ended
    return result;
}
