// SPDX-License-Identifier: GPL-3.0-or-later
#include <gtest/gtest.h>

#include <cstdint>

#include "view/geometry.h"

namespace {

TEST(Geometry, PixelToCellRoundsDown) {
    struct Case {
        std::int32_t firstPixel, lastPixel, cell;
    };
    constexpr Case cases[] = {
        {0, 4, 0},      // the left grid line belongs to the first cell
        {5, 9, 1},      //
        {475, 479, 95}, // last cell
        {480, 480, 96}, // outermost grid line: off the board
        {-5, -1, -1},   // left of the picture rounds towards minus infinity
        {-6, -6, -2},   //
        {-10, -10, -2}, //
    };
    for (const Case& c : cases) {
        for (std::int32_t px = c.firstPixel; px <= c.lastPixel; ++px) {
            EXPECT_EQ(PixelToCell(px), c.cell) << "pixel " << px;
        }
    }
}

TEST(Geometry, EveryCellsPixelsAndItsLeadingGridLineMapBackToIt) {
    for (std::int32_t cell = 0; cell < 96; ++cell) {
        const std::int32_t first = CellToPixel(cell);
        EXPECT_EQ(first, 5 * cell + 1);
        for (std::int32_t px = first - 1; px <= first + 3; ++px) {
            EXPECT_EQ(PixelToCell(px), cell) << "pixel " << px;
        }
    }
}

} // namespace
