// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QColor>
#include <QImage>

#include "atlas/atlas_database.h"

// The atlas as a picture: one square tile per rule where the mosaic layout
// puts it, the rule's thumbnail shrunk to the tile and tinted by its most
// common fate. Shared by the command-line picture and the rule browser.

// The tint of a fate at no live cells (dark) and all live cells (light).
QColor FateDarkColour(TAtlasFate fate);
QColor FateLightColour(TAtlasFate fate);
// A rule the atlas does not hold.
inline const QColor kEmptyTileColour{255, 255, 255};

// The whole mosaic, `tile` pixels a tile (1 to 96): each pixel of a tile
// covers a block of thumbnail cells and mixes the two tints by the share of
// them alive.
QImage PaintMosaic(const TAtlas& atlas, int tile);

// One tile at (left, top) of `image`, empty for no rule.
void PaintTile(QImage& image, int left, int top, int tile, const TAtlasRule* rule);
