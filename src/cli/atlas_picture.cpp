// SPDX-License-Identifier: GPL-3.0-or-later
#include "cli/atlas_picture.h"

#include <algorithm>

#include <QImage>
#include <QPainter>

#include "atlas/mosaic_layout.h"
#include "cli/gui_application.h"
#include "cli/png_picture.h"
#include "view/atlas_mosaic.h"

namespace {

constexpr int kMargin = 16;
constexpr int kBand = 16;    // one band of codes along an axis
constexpr int kLegend = 150; // below the mosaic
constexpr int kLeastWidth = 760;

constexpr const char* kCodeLetters[] = {"B", "K", "D"};

// Which count leads each band along an axis, and how many tiles each of its
// codes spans.
struct TBand {
    std::size_t count;
    int span;
};
constexpr TBand kColumnBands[] = {{0, 81}, {1, 27}};
constexpr TBand kRowBands[] = {{5, 27}, {6, 9}};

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
    // The code a band's count has from `tile` on, for its label.
    static const char* CodeLetter(std::size_t count, TTile tile) {
        return kCodeLetters[RuleOfNumber(RuleAtTile(tile))[count]];
    }

    void Axes(QPainter& painter) const {
        painter.drawText(QRect(kAtlasMosaicLeft, 30, width_ - kAtlasMosaicLeft - kMargin, 20),
                         Qt::AlignLeft | Qt::AlignVCenter,
                         "across: the codes of counts 0-4; down: counts 5-8 (bands: counts 0, 1 and 5, 6)");
        const int columnTop = kAtlasMosaicTop - 2 * kBand - 2;
        for (std::size_t band = 0; band < std::size(kColumnBands); ++band) {
            const TBand b = kColumnBands[band];
            const int top = columnTop + static_cast<int>(band) * kBand;
            painter.drawText(QRect(4, top, 54, kBand), Qt::AlignRight | Qt::AlignVCenter,
                             "count " + QString::number(b.count));
            for (int column = 0; column < kMosaicColumns; column += b.span) {
                const QRect cell(kAtlasMosaicLeft + column * tile_, top, b.span * tile_, kBand);
                painter.drawLine(cell.topLeft(), cell.bottomLeft());
                if (cell.width() >= 12) painter.drawText(cell, Qt::AlignCenter, CodeLetter(b.count, {column, 0}));
            }
        }
        const int rowLeft = kAtlasMosaicLeft - 2 * (kBand + 12) - 2;
        for (std::size_t band = 0; band < std::size(kRowBands); ++band) {
            const TBand b = kRowBands[band];
            const int left = rowLeft + static_cast<int>(band) * (kBand + 12);
            painter.drawText(QRect(left, kAtlasMosaicTop - kBand - 2, kBand + 12, kBand), Qt::AlignCenter,
                             QString::number(b.count));
            for (int row = 0; row < kMosaicRows; row += b.span) {
                const QRect cell(left, kAtlasMosaicTop + row * tile_, kBand + 12, b.span * tile_);
                painter.drawLine(cell.topLeft(), cell.topRight());
                if (cell.height() >= 12) painter.drawText(cell, Qt::AlignCenter, CodeLetter(b.count, {0, row}));
            }
        }
    }

    void Legend(QPainter& painter) const {
        int top = kAtlasMosaicTop + kMosaicRows * tile_ + 12;
        const auto line = [&](const QString& text) {
            painter.drawText(QRect(kMargin, top, width_ - 2 * kMargin, 18), Qt::AlignLeft | Qt::AlignVCenter, text);
            top += 20;
        };
        int left = kMargin;
        const QString names[] = {"dies", "still", "oscillates",
                                 "none (no repeat within " + QString::number(atlas_.maxGenerations) + " generations)"};
        for (std::size_t fate = 0; fate < kAtlasFates; ++fate) {
            QLinearGradient shade(left, 0, left + 32, 0);
            shade.setColorAt(0, FateDarkColour(static_cast<TAtlasFate>(fate)));
            shade.setColorAt(1, FateLightColour(static_cast<TAtlasFate>(fate)));
            painter.fillRect(QRect(left, top, 32, 16), shade);
            const int textWidth = painter.fontMetrics().horizontalAdvance(names[fate]);
            painter.drawText(QRect(left + 38, top, textWidth + 4, 16), Qt::AlignLeft | Qt::AlignVCenter, names[fate]);
            left += 38 + textWidth + 20;
        }
        painter.drawRect(left, top, 31, 15);
        painter.drawText(QRect(left + 38, top, 200, 16), Qt::AlignLeft | Qt::AlignVCenter, "not in the atlas");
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
