// SPDX-License-Identifier: GPL-3.0-or-later
#include "view/window_icon.h"

#include <algorithm>
#include <array>

namespace {

// The sixteen colours of the classic 4-bit palette.
constexpr std::array<QRgb, 16> kPalette = {0xFF000000, 0xFF800000, 0xFF008000, 0xFF808000, 0xFF000080, 0xFF800080,
                                           0xFF008080, 0xFFC0C0C0, 0xFF808080, 0xFFFF0000, 0xFF00FF00, 0xFFFFFF00,
                                           0xFF0000FF, 0xFFFF00FF, 0xFF00FFFF, 0xFFFFFFFF};
constexpr uint kBlue = 12;
constexpr uint kAqua = 14;
constexpr uint kWhite = 15;

// A glider heading down and right, on a 5 x 5 field of cells.
constexpr int kField = 5;
constexpr std::array<const char*, kField> kGlider = {".....", "..#..", "...#.", ".###.", "....."};

// Along each axis: a white margin, then five times a grid line and a cell,
// then a closing grid line. At 32 pixels that is 1 + 5 * (1 + 5) + 1.
struct TIconLayout {
    int margin;
    int line;
    int cell;
};

// Multiples of 32 enlarge the 32-pixel design pixel for pixel. Other sizes keep
// one-pixel lines and give the cells what is left; the remainder widens the
// margin, so that every cell stays a whole square.
TIconLayout LayoutFor(int size) {
    if (size % 32 == 0) {
        const int unit = size / 32;
        return {unit, unit, 5 * unit};
    }
    const int pitch = (size - 1) / kField;
    return {size - 1 - kField * pitch, 1, pitch - 1};
}

// The cell that a pixel column or row lies in, or -1 on the margin or a line.
int CellAt(int pixel, const TIconLayout& layout) {
    const int offset = pixel - layout.margin - layout.line;
    const int pitch = layout.line + layout.cell;
    if (offset < 0 || offset / pitch >= kField || offset % pitch >= layout.cell) {
        return -1;
    }
    return offset / pitch;
}

} // namespace

QImage WindowIconImage(int size) {
    // Below 11 pixels a cell would have no pixel of its own.
    size = std::max(size, 2 * kField + 1);
    const TIconLayout layout = LayoutFor(size);
    QImage icon(size, size, QImage::Format_Indexed8);
    icon.setColorTable(QList<QRgb>(kPalette.begin(), kPalette.end()));
    for (int y = 0; y < size; ++y) {
        const int row = CellAt(y, layout);
        for (int x = 0; x < size; ++x) {
            const int column = CellAt(x, layout);
            uint colour = kWhite;
            if (row >= 0 && column >= 0) {
                colour = kGlider[static_cast<std::size_t>(row)][column] == '#' ? kAqua : kBlue;
            }
            icon.setPixel(x, y, colour);
        }
    }
    return icon;
}
