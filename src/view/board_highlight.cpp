// SPDX-License-Identifier: GPL-3.0-or-later
#include "view/board_highlight.h"

#include <QPainter>

#include "view/geometry.h"

QImage HighlightPicture(const TBoardHighlight& highlight) {
    QImage picture(kBoardPixels, kBoardPixels, QImage::Format_ARGB32_Premultiplied);
    picture.fill(Qt::transparent);
    const QColor colour = QColor::fromRgb(kHighlightRgb);
    QPainter painter(&picture);
    constexpr int kCellSide = kCellPitch - 1;
    for (const TCellPoint& cell : highlight.cells) {
        painter.fillRect(CellToPixel(cell.x), CellToPixel(cell.y), kCellSide, kCellSide, colour);
    }
    // On the grid lines around the box, as the selection's frame, so that it
    // covers no pixel of a cell.
    painter.setPen(QPen(colour, 1));
    painter.setBrush(Qt::NoBrush);
    for (const TCellRect& box : highlight.boxes) {
        painter.drawRect(box.left * kCellPitch, box.top * kCellPitch, box.width * kCellPitch, box.height * kCellPitch);
    }
    return picture;
}
