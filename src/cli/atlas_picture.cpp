// SPDX-License-Identifier: GPL-3.0-or-later
#include "cli/atlas_picture.h"

#include <algorithm>

#include <QImage>
#include <QPainter>

#include "atlas/mosaic_layout.h"
#include "cli/gui_application.h"
#include "view/png_picture.h"
#include "view/atlas_legend.h"
#include "view/atlas_mosaic.h"

namespace {

constexpr int kMargin = 16;
constexpr int kLegend = 150; // below the mosaic
constexpr int kLeastWidth = 760;

class TAtlasPicture {
public:
    TAtlasPicture(const TAtlas& atlas, int tile, const std::string& title) : atlas_(atlas), tile_(tile), title_(title) {
        width_ = std::max(kLeastWidth, kAtlasMosaicLeft + kMosaicColumns * tile + kMargin);
        height_ = kAtlasMosaicTop + kMosaicRows * tile + kLegend;
    }

    QImage Paint() const {
        QImage image(width_, height_, QImage::Format_RGB32);
        image.fill(Qt::white);
        const QImage mosaic = PaintMosaic(atlas_, tile_);
        QPainter painter(&image);
        painter.drawImage(kAtlasMosaicLeft, kAtlasMosaicTop, mosaic);
        painter.setPen(Qt::black);
        painter.drawRect(kAtlasMosaicLeft - 1, kAtlasMosaicTop - 1, mosaic.width() + 1, mosaic.height() + 1);
        painter.drawText(QRect(kMargin, 4, width_ - 2 * kMargin, 24), Qt::AlignLeft | Qt::AlignVCenter,
                         QString::fromStdString(title_));
        Axes(painter);
        Legend(painter);
        return image;
    }

private:
    TAtlasLegendTexts Texts() const {
        return {"count %1",
                {"dies", "still", "oscillates",
                 "none (no repeat within " + QString::number(atlas_.maxGenerations) + " generations)"},
                "not in the atlas"};
    }

    void Axes(QPainter& painter) const {
        painter.drawText(QRect(kAtlasMosaicLeft, 30, width_ - kAtlasMosaicLeft - kMargin, 20),
                         Qt::AlignLeft | Qt::AlignVCenter,
                         "across: the codes of counts 0-4; down: counts 5-8 (bands: counts 0, 1 and 5, 6)");
        PaintAtlasAxes(painter, QPoint(kAtlasMosaicLeft, kAtlasMosaicTop), tile_, Texts());
    }

    void Legend(QPainter& painter) const {
        int top = kAtlasMosaicTop + kMosaicRows * tile_ + 12;
        const auto line = [&](const QString& text) {
            painter.drawText(QRect(kMargin, top, width_ - 2 * kMargin, 18), Qt::AlignLeft | Qt::AlignVCenter, text);
            top += 20;
        };
        PaintAtlasLegend(painter, QPoint(kMargin, top), Texts());
        top += 26;
        line("Colour: the fate most of a rule's soups met. Shade: its thumbnail's live cells, dark none, light all.");
        line("Each count's code: B birth, K keep, D death. Each axis runs in reflected base-3 Gray order,");
        line("the lower count leading, so tiles side by side or one above the other differ in one count.");
        line("Tile (0, 0), top left, is the rule whose nine codes are all B.");
    }

    const TAtlas& atlas_;
    int tile_;
    std::string title_;
    int width_ = 0;
    int height_ = 0;
};

} // namespace

std::string AtlasPng(const TAtlas& atlas, int tile, const std::string& title) {
    EnsureGuiApplication();
    return EncodePng(TAtlasPicture(atlas, tile, title).Paint());
}
