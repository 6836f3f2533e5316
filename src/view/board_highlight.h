// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <vector>

#include <QImage>

#include "engine/apgcode.h"
#include "engine/cell_rect.h"

// Cells picked out on the board picture, such as the objects of one kind.
struct TBoardHighlight {
    std::vector<TCellPoint> cells; // filled in the highlight colour
    std::vector<TCellRect> boxes;  // framed along the grid lines around them

    bool Empty() const { return cells.empty() && boxes.empty(); }
};

// Yellow reads against both the blue of dead cells and the aqua of live ones.
inline constexpr QRgb kHighlightRgb = qRgb(255, 255, 0);

// The highlight as a picture the size of the board's, transparent wherever it
// leaves the board picture to show through.
QImage HighlightPicture(const TBoardHighlight& highlight);
