// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include <QApplication>
#include <QTranslator>

// The toolkit's own texts (file dialogs, standard buttons) in the window's
// language, where its translation is installed: loads them into `translator`
// and installs it in the running application.
bool InstallToolkitTexts(QTranslator& translator);

// The application object: owns the toolkit's application, its title and the
// main window, and runs the message loop.
class TApplication {
public:
    // Initialise: must come before any window is created. Takes the toolkit's
    // own options (-platform, -display…) out of the arguments.
    TApplication(int& argc, char** argv);
    ~TApplication();
    TApplication(const TApplication&) = delete;
    TApplication& operator=(const TApplication&) = delete;

    void SetTitle(const QString& title);
    QString Title() const;
    // The name of the desktop entry that starts the program, without
    // ".desktop", so that the desktop can match the window to it.
    void SetDesktopFileName(const QString& name);

    // The command-line arguments that the toolkit has left, the program's
    // name not among them, as the bytes given.
    const std::vector<std::string>& Arguments() const { return arguments_; }

    template <class TMainForm> void CreateForm(std::unique_ptr<TMainForm>& form) {
        form = std::make_unique<TMainForm>();
        mainForm_ = form.get();
    }

    // Shows the main window and runs the message loop until it ends;
    // `onceShown`, if given, is the loop's first task.
    int Run(const std::function<void()>& onceShown = {});
    // Ends the message loop once the current message has been handled.
    void Terminate();

private:
    QApplication app_;
    QTranslator translator_;
    std::vector<std::string> arguments_;
    QWidget* mainForm_ = nullptr;
};

extern TApplication* Application;
