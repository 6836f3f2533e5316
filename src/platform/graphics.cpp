#include "platform/graphics.h"

#include <algorithm>
#include <cstdlib>

QRgb ColorToRgb(TColor color) {
    return qRgb(static_cast<int>(color & 0xFF), static_cast<int>((color >> 8) & 0xFF),
                static_cast<int>((color >> 16) & 0xFF));
}

TColor RgbToColor(QRgb rgb) {
    return static_cast<TColor>(qRed(rgb)) | (static_cast<TColor>(qGreen(rgb)) << 8) |
           (static_cast<TColor>(qBlue(rgb)) << 16);
}

void TCanvas::FillRect(const TRect& rect) {
    const int left = std::max(rect.Left, 0);
    const int top = std::max(rect.Top, 0);
    const int right = std::min(rect.Right, surface_.width());
    const int bottom = std::min(rect.Bottom, surface_.height());
    const QRgb rgb = ColorToRgb(BrushColor);
    for (int y = top; y < bottom; ++y) {
        auto* line = reinterpret_cast<QRgb*>(surface_.scanLine(y));
        std::fill(line + left, line + std::max(left, right), rgb);
    }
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
    const int left = std::max(x, 0);
    const int right = std::min(x + source.width(), surface_.width());
    if (right <= left) {
        return;
    }
    for (int row = std::max(y, 0); row < std::min(y + source.height(), surface_.height()); ++row) {
        const auto* from = reinterpret_cast<const QRgb*>(source.constScanLine(row - y)) + (left - x);
        auto* to = reinterpret_cast<QRgb*>(surface_.scanLine(row)) + left;
        std::copy(from, from + (right - left), to);
    }
}

TColor TCanvas::Pixel(int x, int y) const { return RgbToColor(surface_.pixel(x, y)); }

void TCanvas::SetPixel(int x, int y, QRgb rgb) {
    if (x >= 0 && y >= 0 && x < surface_.width() && y < surface_.height()) {
        reinterpret_cast<QRgb*>(surface_.scanLine(y))[x] = rgb;
    }
}

void TBitmap::SetSize(int width, int height) {
    image_ = QImage(width, height, QImage::Format_RGB32);
    image_.fill(ColorToRgb(clWhite));
}
