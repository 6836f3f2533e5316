#pragma once

#include <memory>

#include <QApplication>
#include <QTranslator>

// The application object: owns the toolkit's application, its title and the
// main window, and runs the message loop.
class TApplication {
public:
    // Initialise: must come before any window is created.
    TApplication(int& argc, char** argv);
    ~TApplication();
    TApplication(const TApplication&) = delete;
    TApplication& operator=(const TApplication&) = delete;

    void SetTitle(const QString& title);
    QString Title() const;

    template <class TMainForm> void CreateForm(std::unique_ptr<TMainForm>& form) {
        form = std::make_unique<TMainForm>();
        mainForm_ = form.get();
    }

    // Shows the main window and runs the message loop until it ends.
    int Run();
    // Ends the message loop once the current message has been handled.
    void Terminate();

private:
    QApplication app_;
    QTranslator translator_;
    QWidget* mainForm_ = nullptr;
};

extern TApplication* Application;
