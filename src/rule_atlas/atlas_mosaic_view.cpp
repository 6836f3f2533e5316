// SPDX-License-Identifier: GPL-3.0-or-later
#include "rule_atlas/atlas_mosaic_view.h"

#include <QMouseEvent>
#include <QPaintEvent>
#include <QPainter>

#include "atlas/mosaic_layout.h"

TAtlasMosaicView::TAtlasMosaicView(QWidget* parent) : QWidget(parent) {
    setMouseTracking(true);
    SetTileSize(tile_);
}

void TAtlasMosaicView::SetPicture(const QImage& picture) {
    picture_ = picture;
    update();
}

void TAtlasMosaicView::SetTileSize(int pixels) {
    tile_ = pixels;
    setFixedSize(kMosaicColumns * tile_, kMosaicRows * tile_);
    update();
}

std::int32_t TAtlasMosaicView::RuleAt(QPoint point) const {
    if (point.x() < 0 || point.y() < 0) return -1;
    const TTile tile{point.x() / tile_, point.y() / tile_};
    if (tile.column >= kMosaicColumns || tile.row >= kMosaicRows) return -1;
    return RuleAtTile(tile);
}

QPoint TAtlasMosaicView::TileCentre(std::int32_t rule) const {
    const TTile tile = TileOfRule(rule);
    return {tile.column * tile_ + tile_ / 2, tile.row * tile_ + tile_ / 2};
}

// Only the exposed part, taken from the matching part of the picture: the
// whole mosaic at a large zoom is far bigger than what shows.
void TAtlasMosaicView::paintEvent(QPaintEvent* event) {
    QPainter painter(this);
    const QRect target = event->rect();
    if (picture_.isNull()) {
        painter.fillRect(target, palette().window());
        return;
    }
    const double scale = static_cast<double>(kAtlasBaseTile) / tile_;
    const QRectF source(target.x() * scale, target.y() * scale, target.width() * scale, target.height() * scale);
    painter.setRenderHint(QPainter::SmoothPixmapTransform, tile_ < kAtlasBaseTile);
    painter.drawImage(QRectF(target), picture_, source);
}

void TAtlasMosaicView::mouseMoveEvent(QMouseEvent* event) {
    if (OnHover) OnHover(RuleAt(event->position().toPoint()));
}

void TAtlasMosaicView::mousePressEvent(QMouseEvent* event) {
    if (event->button() != Qt::LeftButton) return;
    if (const std::int32_t rule = RuleAt(event->position().toPoint()); rule >= 0 && OnClick) OnClick(rule);
}

void TAtlasMosaicView::leaveEvent(QEvent*) {
    if (OnHover) OnHover(-1);
}
