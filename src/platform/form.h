// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <atomic>

#include <QMainWindow>
#include <QStringList>

#include "platform/frame_pacer.h"

// A main window with a fixed client area and the shell's file drop. Whether
// drops are accepted may be switched from any thread.
//
// What its controls paint reaches the display at most once per display frame:
// a repaint asked for sooner, immediate or not, is painted and shown together
// with everything else at the start of the next frame.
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

    // Shows at once whatever the controls have painted and the frame pace
    // still holds back.
    void UpdateNow() { framePacer_.ShowHeldBack(); }
    TFramePacer& FramePacer() { return framePacer_; }

protected:
    // A drop of local files: their full names in the order given.
    virtual void WMDropFiles(const QStringList& files) = 0;

    bool event(QEvent* event) override;
    void showEvent(QShowEvent* event) override;
    void dragEnterEvent(QDragEnterEvent* event) override;
    void dragMoveEvent(QDragMoveEvent* event) override;
    void dropEvent(QDropEvent* event) override;

private:
    QWidget* client_;
    TFramePacer framePacer_;
    std::atomic<bool> acceptsDrops_{false};
    int outerWidth_ = 0;
    int outerHeight_ = 0;
};
