// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QColor>

// The board's colours as its pictures must show them, written out here and not
// taken from the code that paints them.
inline constexpr QRgb kWhite = 0xFFFFFFFF; // the grid
inline constexpr QRgb kBlue = 0xFF0000FF;  // a dead cell
inline constexpr QRgb kAqua = 0xFF00FFFF;  // a live cell
