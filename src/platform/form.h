#pragma once

#include <atomic>

#include <QMainWindow>
#include <QStringList>

// A main window with a fixed client area and the shell's file drop. Whether
// drops are accepted may be switched from any thread.
class TForm : public QMainWindow {
public:
    TForm();

    void SetCaption(const QString& caption) { setWindowTitle(caption); }
    QString Caption() const { return windowTitle(); }
    // Client area for controls placed at fixed pixel positions.
    QWidget* Client() const { return client_; }
    // Gives the window this outer size, frame and title bar included once the
    // window manager has framed it.
    void SetOuterSize(int width, int height);

    void DragAcceptFiles(bool accept) { acceptsDrops_.store(accept); }
    bool AcceptsDroppedFiles() const { return acceptsDrops_.load(); }

protected:
    // A drop of local files: their full names in the order given.
    virtual void WMDropFiles(const QStringList& files) = 0;

    void showEvent(QShowEvent* event) override;
    void dragEnterEvent(QDragEnterEvent* event) override;
    void dragMoveEvent(QDragMoveEvent* event) override;
    void dropEvent(QDropEvent* event) override;

private:
    QWidget* client_;
    std::atomic<bool> acceptsDrops_{false};
    int outerWidth_ = 0;
    int outerHeight_ = 0;
};
