// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <cstdint>

#include <QImage>
#include <QRect>

// Raster drawing with exact pixel rules: fills leave out their right and bottom
// edges, lines leave out their end point. Colours use the $00BBGGRR notation.

using TColor = std::uint32_t;
inline constexpr TColor clBlack = 0x000000;
inline constexpr TColor clWhite = 0xFFFFFF;
inline constexpr TColor clBlue = 0xFF0000;
inline constexpr TColor clAqua = 0xFFFF00;

QRgb ColorToRgb(TColor color);
TColor RgbToColor(QRgb rgb);

struct TRect {
    int Left;
    int Top;
    int Right;
    int Bottom;
};

class TBitmap;

class TCanvas {
public:
    explicit TCanvas(QImage& surface) : surface_(surface) {}
    ~TCanvas();
    TCanvas(const TCanvas&) = delete;
    TCanvas& operator=(const TCanvas&) = delete;

    TColor BrushColor = clWhite;
    TColor PenColor = clBlack;

    // Pixels Left..Right-1 by Top..Bottom-1, clipped to the surface.
    void FillRect(const TRect& rect);
    void MoveTo(int x, int y);
    // From the pen position up to, not including, (x, y); the pen moves there.
    void LineTo(int x, int y);
    // Copies every pixel of `bitmap` with its top-left corner at (x, y).
    void Draw(int x, int y, const TBitmap& bitmap);

    TColor Pixel(int x, int y) const;

    // The surface has been replaced as a whole (a new size, a new picture).
    void SurfaceReplaced();

private:
    friend class TBitmap;

    void SetPixel(int x, int y, QRgb rgb);
    void CopyRect(const QImage& source, const QRect& from, int x, int y);
    void Drawn(const QRect& rect) { drawnSincePaired_ |= rect; }
    void Unpair() const;

    QImage& surface_;
    int penX_ = 0;
    int penY_ = 0;
    // Whole copies between two surfaces of one size are kept cheap: after one
    // surface has been copied whole onto the other, the two canvases are
    // paired, and each keeps the bounding box of what has been drawn on it
    // since, so the next whole copy between them need only cover those boxes.
    // Bookkeeping only, so a copy from a const source may update it.
    mutable const TCanvas* pair_ = nullptr;
    mutable QRect drawnSincePaired_;
};

class TBitmap {
public:
    TBitmap() = default;
    TBitmap(const TBitmap&) = delete;
    TBitmap& operator=(const TBitmap&) = delete;

    // A bitmap that has just been given its size is white all over.
    void SetSize(int width, int height);
    int Width() const { return image_.width(); }
    int Height() const { return image_.height(); }
    TCanvas& Canvas() { return canvas_; }
    const TCanvas& Canvas() const { return canvas_; }
    const QImage& Image() const { return image_; }
    // The pixels of one row, to be written directly: the fast way to paint
    // many small shapes. The whole row counts as drawn on. Valid until the
    // bitmap's size or its image's sharing changes.
    QRgb* ScanLine(int row);

private:
    QImage image_;
    TCanvas canvas_{image_};
};
