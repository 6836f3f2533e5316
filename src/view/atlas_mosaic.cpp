// SPDX-License-Identifier: GPL-3.0-or-later
#include "view/atlas_mosaic.h"

#include <array>

#include "atlas/mosaic_layout.h"

namespace {

constexpr std::int32_t kThumbnailSide = 96;

// Grey for the dead, blue for still lifes, green for oscillators, red for
// boards that repeat nothing within the cap: apart on any display, dark to
// light so that the thumbnail's cells show through.
const std::array<QColor, kAtlasFates> kDark = {QColor(40, 40, 40), QColor(10, 40, 110), QColor(10, 80, 30),
                                               QColor(110, 25, 10)};
const std::array<QColor, kAtlasFates> kLight = {QColor(190, 190, 190), QColor(130, 180, 255), QColor(140, 230, 150),
                                                QColor(255, 160, 120)};

int Mix(int dark, int light, int alive, int cells) { return dark + (light - dark) * alive / cells; }

} // namespace

QColor FateDarkColour(TAtlasFate fate) { return kDark[static_cast<std::size_t>(fate)]; }
QColor FateLightColour(TAtlasFate fate) { return kLight[static_cast<std::size_t>(fate)]; }

void PaintTile(QImage& image, int left, int top, int tile, const TAtlasRule* rule) {
    if (rule == nullptr) {
        for (int y = 0; y < tile; ++y)
            for (int x = 0; x < tile; ++x) image.setPixel(left + x, top + y, kEmptyTileColour.rgb());
        return;
    }
    const QColor dark = FateDarkColour(rule->CommonFate());
    const QColor light = FateLightColour(rule->CommonFate());
    for (int py = 0; py < tile; ++py) {
        const int y0 = py * kThumbnailSide / tile;
        const int y1 = (py + 1) * kThumbnailSide / tile;
        for (int px = 0; px < tile; ++px) {
            const int x0 = px * kThumbnailSide / tile;
            const int x1 = (px + 1) * kThumbnailSide / tile;
            int alive = 0;
            for (int y = y0; y < y1; ++y)
                for (int x = x0; x < x1; ++x) alive += ThumbnailCell(rule->thumbnail, x, y) ? 1 : 0;
            const int cells = (x1 - x0) * (y1 - y0);
            image.setPixel(left + px, top + py,
                           qRgb(Mix(dark.red(), light.red(), alive, cells),
                                Mix(dark.green(), light.green(), alive, cells),
                                Mix(dark.blue(), light.blue(), alive, cells)));
        }
    }
}

QImage PaintMosaic(const TAtlas& atlas, int tile) {
    QImage image(kMosaicColumns * tile, kMosaicRows * tile, QImage::Format_RGB32);
    for (std::int32_t rule = 0; rule < kRuleNumbers; ++rule) {
        const TTile at = TileOfRule(rule);
        PaintTile(image, at.column * tile, at.row * tile, tile, atlas.Rule(rule));
    }
    return image;
}
