// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/graphics.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>

QRgb ColorToRgb(TColor color) {
    return qRgb(static_cast<int>(color & 0xFF), static_cast<int>((color >> 8) & 0xFF),
                static_cast<int>((color >> 16) & 0xFF));
}

TColor RgbToColor(QRgb rgb) {
    return static_cast<TColor>(qRed(rgb)) | (static_cast<TColor>(qGreen(rgb)) << 8) |
           (static_cast<TColor>(qBlue(rgb)) << 16);
}

TCanvas::~TCanvas() { Unpair(); }

void TCanvas::FillRect(const TRect& rect) {
    const int left = std::max(rect.Left, 0);
    const int top = std::max(rect.Top, 0);
    const int right = std::min(rect.Right, surface_.width());
    const int bottom = std::min(rect.Bottom, surface_.height());
    if (right <= left || bottom <= top) {
        return;
    }
    const QRgb rgb = ColorToRgb(BrushColor);
    // One look-up of the pixels for the whole rectangle: fills of single
    // cells come by the thousand.
    const qsizetype stride = surface_.bytesPerLine();
    uchar* line = surface_.bits() + top * stride;
    for (int y = top; y < bottom; ++y, line += stride) {
        std::fill_n(reinterpret_cast<QRgb*>(line) + left, right - left, rgb);
    }
    drawnSincePaired_ |= QRect(QPoint(left, top), QPoint(right - 1, bottom - 1));
}

void TCanvas::MoveTo(int x, int y) {
    penX_ = x;
    penY_ = y;
}

void TCanvas::LineTo(int x, int y) {
    // Bresenham from the pen position; the end point itself is not drawn.
    const QRgb rgb = ColorToRgb(PenColor);
    const int dx = std::abs(x - penX_);
    const int dy = -std::abs(y - penY_);
    const int stepX = penX_ < x ? 1 : -1;
    const int stepY = penY_ < y ? 1 : -1;
    int error = dx + dy;
    int px = penX_;
    int py = penY_;
    if (px != x || py != y) {
        drawnSincePaired_ |=
            QRect(QPoint(std::min(px, x), std::min(py, y)), QPoint(std::max(px, x), std::max(py, y))) & surface_.rect();
    }
    while (px != x || py != y) {
        SetPixel(px, py, rgb);
        const int twice = 2 * error;
        if (twice >= dy) {
            error += dy;
            px += stepX;
        }
        if (twice <= dx) {
            error += dx;
            py += stepY;
        }
    }
    MoveTo(x, y);
}

void TCanvas::Draw(int x, int y, const TBitmap& bitmap) {
    const QImage& source = bitmap.Image();
    const TCanvas& from = bitmap.Canvas();
    if (x != 0 || y != 0 || source.size() != surface_.size() || &from == this) {
        CopyRect(source, source.rect(), x, y);
        drawnSincePaired_ |= QRect(QPoint(x, y), source.size()) & surface_.rect();
        return;
    }
    // A whole copy: the pixels can differ only where either side has been
    // drawn on since the two were last made equal.
    if (pair_ == &from && from.pair_ == this) {
        CopyRect(source, drawnSincePaired_ | from.drawnSincePaired_, 0, 0);
    } else {
        CopyRect(source, source.rect(), 0, 0);
        Unpair();
        from.Unpair();
        pair_ = &from;
        from.pair_ = this;
    }
    drawnSincePaired_ = QRect();
    from.drawnSincePaired_ = QRect();
}

void TCanvas::CopyRect(const QImage& source, const QRect& from, int x, int y) {
    // Clip the source rectangle so that it lands inside the surface.
    const QRect target = QRect(from.topLeft() + QPoint(x, y), from.size()) & surface_.rect();
    const QRect clipped = target.translated(-x, -y) & source.rect();
    if (clipped.isEmpty()) {
        return;
    }
    const std::size_t bytes = static_cast<std::size_t>(clipped.width()) * sizeof(QRgb);
    for (int row = clipped.top(); row <= clipped.bottom(); ++row) {
        const auto* in = reinterpret_cast<const QRgb*>(source.constScanLine(row)) + clipped.left();
        auto* out = reinterpret_cast<QRgb*>(surface_.scanLine(row + y)) + clipped.left() + x;
        std::memmove(out, in, bytes); // a bitmap may be drawn onto itself
    }
}

TColor TCanvas::Pixel(int x, int y) const { return RgbToColor(surface_.pixel(x, y)); }

void TCanvas::SurfaceReplaced() {
    Unpair();
    drawnSincePaired_ = QRect();
}

void TCanvas::Unpair() const {
    if (pair_ != nullptr && pair_->pair_ == this) {
        pair_->pair_ = nullptr;
    }
    pair_ = nullptr;
}

void TCanvas::SetPixel(int x, int y, QRgb rgb) {
    if (x >= 0 && y >= 0 && x < surface_.width() && y < surface_.height()) {
        reinterpret_cast<QRgb*>(surface_.scanLine(y))[x] = rgb;
    }
}

void TBitmap::SetSize(int width, int height) {
    image_ = QImage(width, height, QImage::Format_RGB32);
    image_.fill(ColorToRgb(clWhite));
    canvas_.SurfaceReplaced();
}

QRgb* TBitmap::ScanLine(int row) {
    canvas_.Drawn(QRect(0, row, image_.width(), 1));
    return reinterpret_cast<QRgb*>(image_.scanLine(row));
}
