// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/image.h"

#include <cmath>
#include <utility>

#include <QMouseEvent>
#include <QPainter>
#include <QPen>
#include <QRegion>

#include "platform/events.h"

namespace {

// Whole pixels, rounded down so that positions left of or above the control
// stay negative.
QPoint PixelOf(const QMouseEvent* event) {
    return QPoint(static_cast<int>(std::floor(event->position().x())),
                  static_cast<int>(std::floor(event->position().y())));
}

TShiftState ShiftOf(const QMouseEvent* event) {
    const Qt::KeyboardModifiers keys = event->modifiers();
    const Qt::MouseButtons buttons = event->buttons();
    return TShiftState{keys.testFlag(Qt::ShiftModifier),   keys.testFlag(Qt::AltModifier),
                       keys.testFlag(Qt::ControlModifier), buttons.testFlag(Qt::LeftButton),
                       buttons.testFlag(Qt::RightButton),  buttons.testFlag(Qt::MiddleButton)};
}

} // namespace

TImage::TImage(QWidget* parent) : QWidget(parent) {
    setMouseTracking(true); // pointer moves are reported without a button held
    setAttribute(Qt::WA_OpaquePaintEvent);
}

TCanvas& TImage::Canvas() {
    if (picture_.isNull()) {
        picture_ = QImage(width(), height(), QImage::Format_RGB32);
        picture_.fill(ColorToRgb(clWhite));
        canvas_.SurfaceReplaced();
    }
    update();
    return canvas_;
}

void TImage::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    if (picture_.isNull()) {
        painter.fillRect(rect(), palette().window());
        return;
    }
    painter.drawImage(0, 0, picture_);
    if (!overlay_.isNull()) painter.drawImage(0, 0, overlay_);
    if (frame_) {
        painter.setPen(QPen(QColor(255, 0, 0), 1));
        painter.setBrush(Qt::NoBrush);
        painter.drawRect(frame_->adjusted(0, 0, -1, -1)); // an outline of 1 pixel covers width + 1 pixels
    }
}

void TImage::SetFrame(const std::optional<QRect>& rect) {
    if (rect == frame_) return;
    // Only the old and the new edges need repainting.
    for (const std::optional<QRect>& edge : {frame_, rect}) {
        if (edge) update(QRegion(*edge).subtracted(QRegion(edge->adjusted(1, 1, -1, -1))));
    }
    frame_ = rect;
}

void TImage::SetOverlay(QImage overlay) {
    if (overlay.isNull() && overlay_.isNull()) return;
    overlay_ = std::move(overlay);
    update();
}

void TImage::mousePressEvent(QMouseEvent* event) { Press(event); }

// The second press of a double click is a press of its own.
void TImage::mouseDoubleClickEvent(QMouseEvent* event) { Press(event); }

void TImage::Press(QMouseEvent* event) { Report(OnMouseDown, event); }

void TImage::mouseReleaseEvent(QMouseEvent* event) { Report(OnMouseUp, event); }

void TImage::Report(const TMouseEvent& handler, QMouseEvent* event) {
    TMouseButton button = TMouseButton::mbLeft;
    switch (event->button()) {
    case Qt::LeftButton:
        break;
    case Qt::RightButton:
        button = TMouseButton::mbRight;
        break;
    case Qt::MiddleButton:
        button = TMouseButton::mbMiddle;
        break;
    default:
        return;
    }
    if (handler) {
        const QPoint at = PixelOf(event);
        DispatchEvent([&] { handler(button, ShiftOf(event), at.x(), at.y()); });
    }
}

void TImage::mouseMoveEvent(QMouseEvent* event) {
    if (OnMouseMove) {
        const QPoint at = PixelOf(event);
        DispatchEvent([&] { OnMouseMove(ShiftOf(event), at.x(), at.y()); });
    }
}
