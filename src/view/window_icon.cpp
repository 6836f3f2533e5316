#include "view/window_icon.h"

#include <array>

namespace {

// The sixteen colours of the classic 4-bit palette.
constexpr std::array<QRgb, 16> kPalette = {
    0xFF000000, 0xFF800000, 0xFF008000, 0xFF808000, 0xFF000080, 0xFF800080, 0xFF008080, 0xFFC0C0C0,
    0xFF808080, 0xFFFF0000, 0xFF00FF00, 0xFFFFFF00, 0xFF0000FF, 0xFFFF00FF, 0xFF00FFFF, 0xFFFFFFFF};
constexpr uint kBlue = 12;
constexpr uint kAqua = 14;
constexpr uint kWhite = 15;

// A glider heading down and right, on a 5 x 5 field of 6-pixel cells.
constexpr std::array<const char*, 5> kGlider = {".....", "..#..", "...#.", ".###.", "....."};

} // namespace

QImage WindowIconImage() {
    QImage icon(32, 32, QImage::Format_Indexed8);
    icon.setColorTable(QList<QRgb>(kPalette.begin(), kPalette.end()));
    for (int y = 0; y < 32; ++y) {
        for (int x = 0; x < 32; ++x) {
            const int column = (x - 1) / 6;
            const int row = (y - 1) / 6;
            const bool grid = x % 6 == 1 || y % 6 == 1 || x == 0 || y == 0 || x == 31 || y == 31;
            uint colour = kBlue;
            if (grid) {
                colour = kWhite;
            } else if (column < 5 && row < 5 && kGlider[static_cast<std::size_t>(row)][column] == '#') {
                colour = kAqua;
            }
            icon.setPixel(x, y, colour);
        }
    }
    return icon;
}
