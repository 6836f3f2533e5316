// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <functional>
#include <optional>

#include <QWidget>

#include "platform/graphics.h"

enum class TMouseButton { mbLeft, mbRight, mbMiddle };

// Modifier keys and buttons held during a mouse event.
struct TShiftState {
    bool Shift = false;
    bool Alt = false;
    bool Ctrl = false;
    bool Left = false;
    bool Right = false;
    bool Middle = false;
};

using TMouseEvent = std::function<void(TMouseButton button, TShiftState shift, int x, int y)>;
using TMouseMoveEvent = std::function<void(TShiftState shift, int x, int y)>;

// A control that shows a picture of its own size; the picture comes into being
// on first use of its canvas.
class TImage : public QWidget {
public:
    explicit TImage(QWidget* parent);

    // Drawing through the canvas marks the control for repainting.
    TCanvas& Canvas();
    const QImage& Picture() const { return picture_; }

    // A frame drawn over the picture on screen, one pixel wide along `rect`'s
    // edges (both included); the picture itself is left as it is.
    void SetFrame(const std::optional<QRect>& rect);
    const std::optional<QRect>& Frame() const { return frame_; }
    // A picture of the control's size drawn over the picture on screen where
    // it is not transparent, under the frame; a null image removes it. The
    // picture itself is left as it is.
    void SetOverlay(QImage overlay);
    const QImage& Overlay() const { return overlay_; }

    TMouseEvent OnMouseDown;
    TMouseMoveEvent OnMouseMove;
    TMouseEvent OnMouseUp;

protected:
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;

private:
    void Press(QMouseEvent* event);
    void Report(const TMouseEvent& handler, QMouseEvent* event);

    QImage picture_;
    std::optional<QRect> frame_;
    QImage overlay_;
    TCanvas canvas_{picture_};
};
