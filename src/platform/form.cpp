#include "platform/form.h"

#include <QDragEnterEvent>
#include <QDropEvent>
#include <QMimeData>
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

TForm::TForm() : client_(new QWidget(this)) { // owned by the window
    setCentralWidget(client_);
    setAcceptDrops(true); // whether a drop is taken is decided per drop
}

void TForm::SetOuterSize(int width, int height) {
    outerWidth_ = width;
    outerHeight_ = height;
    resize(width, height);
}

void TForm::showEvent(QShowEvent* event) {
    QMainWindow::showEvent(event);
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
