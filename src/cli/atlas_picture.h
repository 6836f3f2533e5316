// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <string>

#include "atlas/atlas_database.h"

// The atlas mosaic with what a reader needs beside it: the title, the codes
// along both axes and a legend of the tints.
//
// The mosaic's top-left corner is always pixel (kAtlasMosaicLeft,
// kAtlasMosaicTop); tile (column, row) starts `tile` pixels a step from there.
inline constexpr int kAtlasMosaicLeft = 120;
inline constexpr int kAtlasMosaicTop = 88;

// The PNG file's bytes; `tile` is 1 to 96 pixels.
std::string AtlasPng(const TAtlas& atlas, int tile, const std::string& title);
