// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/form.h"

#include <QDragEnterEvent>
#include <QDropEvent>
#include <QMimeData>
#include <QScreen>
#include <QTimer>
#include <QUrl>

#include "platform/events.h"

namespace {

QStringList LocalFiles(const QMimeData* data) {
    QStringList files;
    if (data == nullptr || !data->hasUrls()) {
        return files;
    }
    for (const QUrl& url : data->urls()) {
        if (url.isLocalFile()) {
            files << url.toLocalFile();
        }
    }
    return files;
}

} // namespace

TForm::TForm()
    : client_(new QWidget(this)), // owned by the window
      framePacer_([this] {
          QEvent request(QEvent::UpdateRequest);
          QMainWindow::event(&request);
      }) {
    setCentralWidget(client_);
    setAcceptDrops(true); // whether a drop is taken is decided per drop
}

// Every repaint of the window's controls, immediate or not, comes here as a
// request to paint the dirty parts into the backing store and flush them.
bool TForm::event(QEvent* event) {
    if (event->type() == QEvent::UpdateRequest && !framePacer_.Admit()) {
        return true; // held back; the dirty parts wait for the next frame
    }
    return QMainWindow::event(event);
}

void TForm::SetOuterSize(int width, int height) {
    outerWidth_ = width;
    outerHeight_ = height;
    resize(width, height);
}

void TForm::showEvent(QShowEvent* event) {
    QMainWindow::showEvent(event);
    if (const QScreen* display = screen(); display != nullptr && display->refreshRate() >= 1) {
        framePacer_.SetFrameInterval(
            std::chrono::nanoseconds(static_cast<std::chrono::nanoseconds::rep>(1e9 / display->refreshRate())));
    }
    // The frame is known only once the window manager has decorated the window.
    QTimer::singleShot(0, this, [this] {
        const int frameWidth = frameGeometry().width() - geometry().width();
        const int frameHeight = frameGeometry().height() - geometry().height();
        if (outerWidth_ > 0 && (frameWidth > 0 || frameHeight > 0)) {
            resize(outerWidth_ - frameWidth, outerHeight_ - frameHeight);
        }
    });
}

void TForm::dragEnterEvent(QDragEnterEvent* event) {
    if (AcceptsDroppedFiles() && !LocalFiles(event->mimeData()).isEmpty()) {
        event->acceptProposedAction();
    } else {
        event->ignore();
    }
}

void TForm::dragMoveEvent(QDragMoveEvent* event) {
    if (AcceptsDroppedFiles() && !LocalFiles(event->mimeData()).isEmpty()) {
        event->acceptProposedAction();
    } else {
        event->ignore();
    }
}

void TForm::dropEvent(QDropEvent* event) {
    const QStringList files = LocalFiles(event->mimeData());
    if (!AcceptsDroppedFiles() || files.isEmpty()) {
        event->ignore();
        return;
    }
    event->acceptProposedAction();
    DispatchEvent([&] { WMDropFiles(files); });
}
