// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <cstdint>

// Pixel geometry of the board picture: each cell is 4 x 4 pixels inside a
// one-pixel white grid, so a cell's pitch is 5 pixels.
inline constexpr std::int32_t kCellPitch = 5;
inline constexpr std::int32_t kBoardPixels = 481;

// Pixel coordinate to cell coordinate, rounding towards minus infinity: a grid
// line belongs to the cell right of or below it, 480 gives 96 (off the board)
// and -1..-5 give -1.
constexpr std::int32_t PixelToCell(std::int32_t pixel) {
    const std::int32_t q = pixel / kCellPitch;
    return (pixel % kCellPitch < 0) ? q - 1 : q;
}

// First pixel of a cell's 4 x 4 block along one axis.
constexpr std::int32_t CellToPixel(std::int32_t cell) { return cell * kCellPitch + 1; }
