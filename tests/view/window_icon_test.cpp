// SPDX-License-Identifier: GPL-3.0-or-later
// The program's icon at the window's size and at the desktop's icon sizes.
#include <array>
#include <string>
#include <utility>
#include <vector>

#include <QImage>
#include <gtest/gtest.h>

#include "board_colours.h"
#include "view/window_icon.h"

namespace {

// '#' white grid, '.' blue dead cell, 'o' aqua live cell.
std::vector<std::string> Picture(const QImage& image) {
    std::vector<std::string> rows;
    for (int y = 0; y < image.height(); ++y) {
        std::string row;
        for (int x = 0; x < image.width(); ++x) {
            const QRgb pixel = image.pixel(x, y);
            // A pixel in none of the three colours becomes '?', which no expected row contains, so
            // a stray or blended colour fails the comparison and shows its place in the printed
            // rows.
            row += pixel == kWhite ? '#' : pixel == kBlue ? '.' : pixel == kAqua ? 'o' : '?';
        }
        rows.push_back(row);
    }
    return rows;
}

TEST(WindowIcon, At32PixelsItIsTheGliderOnItsGrid) {
    // Each row adds up to 32 pixels: a leading grid line two pixels wide, then five times a cell
    // of 5 and a line of 1, so 2 + 5 * 6 = 32. The rows repeat the same layout from top to bottom.
    const std::vector<std::string> expected = {
        "################################", "################################", "##.....#.....#.....#.....#.....#",
        "##.....#.....#.....#.....#.....#", "##.....#.....#.....#.....#.....#", "##.....#.....#.....#.....#.....#",
        "##.....#.....#.....#.....#.....#", "################################", "##.....#.....#ooooo#.....#.....#",
        "##.....#.....#ooooo#.....#.....#", "##.....#.....#ooooo#.....#.....#", "##.....#.....#ooooo#.....#.....#",
        "##.....#.....#ooooo#.....#.....#", "################################", "##.....#.....#.....#ooooo#.....#",
        "##.....#.....#.....#ooooo#.....#", "##.....#.....#.....#ooooo#.....#", "##.....#.....#.....#ooooo#.....#",
        "##.....#.....#.....#ooooo#.....#", "################################", "##.....#ooooo#ooooo#ooooo#.....#",
        "##.....#ooooo#ooooo#ooooo#.....#", "##.....#ooooo#ooooo#ooooo#.....#", "##.....#ooooo#ooooo#ooooo#.....#",
        "##.....#ooooo#ooooo#ooooo#.....#", "################################", "##.....#.....#.....#.....#.....#",
        "##.....#.....#.....#.....#.....#", "##.....#.....#.....#.....#.....#", "##.....#.....#.....#.....#.....#",
        "##.....#.....#.....#.....#.....#", "################################",
    };
    const QImage icon = WindowIconImage();
    EXPECT_LE(icon.colorCount(), 16);
    EXPECT_EQ(Picture(icon), expected);
}

TEST(WindowIcon, MultiplesOf32EnlargeThe32PixelIconPixelForPixel) {
    // Both sides are brought to RGB32 before they are compared, so that equality depends on the
    // pixels shown and not on the image format or the order of a colour table.
    const QImage small = WindowIconImage(32).convertToFormat(QImage::Format_RGB32);
    for (const int size : {64, 128, 256}) {
        const QImage icon = WindowIconImage(size);
        EXPECT_LE(icon.colorCount(), 16);
        // The fast transformation copies the nearest pixel and blends nothing: at 64 each source
        // pixel becomes a 2 by 2 block, at 256 an 8 by 8 one. A smooth scaling would produce mixed
        // colours at the cell borders.
        EXPECT_EQ(icon.convertToFormat(QImage::Format_RGB32),
                  small.scaled(size, size, Qt::IgnoreAspectRatio, Qt::FastTransformation))
            << size << " pixels";
    }
}

// Pixel positions whose whole column (or row) is white grid.
std::vector<int> GridLines(const QImage& image, bool columns) {
    // Works for square images only: the outer loop runs to the width and the inner one to the
    // height whichever way the image is read, so the caller asserts the size first.
    std::vector<int> lines;
    for (int i = 0; i < image.width(); ++i) {
        bool white = true;
        for (int j = 0; j < image.height() && white; ++j) {
            white = (columns ? image.pixel(i, j) : image.pixel(j, i)) == kWhite;
        }
        if (white) {
            lines.push_back(i);
        }
    }
    return lines;
}

// Other sizes cannot enlarge 32 pixels evenly; they must still show five by five
// square cells of one size, each in a single colour, with the glider in them.
TEST(WindowIcon, OtherSizesKeepFiveByFiveEqualSquareCellsWithTheGlider) {
    constexpr std::array<const char*, 5> kGlider = {".....", "..#..", "...#.", ".###.", "....."};
    for (const int size : {16, 24, 48, 100}) {
        SCOPED_TRACE(std::to_string(size) + " pixels");
        const QImage icon = WindowIconImage(size);
        // Fatal, because the grid search and the pixel reads below rely on a square image of this
        // size.
        ASSERT_EQ(icon.size(), QSize(size, size));
        EXPECT_LE(icon.colorCount(), 16);
        const std::vector<int> lines = GridLines(icon, true);
        // With the same lines in both directions, one list of cells can serve for the columns and
        // the rows further down.
        ASSERT_EQ(GridLines(icon, false), lines);
        ASSERT_FALSE(lines.empty());
        EXPECT_EQ(lines.back(), size - 1) << "the grid closes at the right and bottom edges";

        // The cells are the runs between grid lines.
        std::vector<std::pair<int, int>> cells; // first pixel, width
        // Neighbouring white lines belong to one thick grid line and give no cell. In the 32 pixel
        // picture the lines are 0, 1, 7, 13 and so on: 0 and 1 are skipped, 1 and 7 give the cell
        // starting at 2 with width 5.
        for (std::size_t i = 1; i < lines.size(); ++i) {
            if (lines[i] > lines[i - 1] + 1) {
                cells.emplace_back(lines[i - 1] + 1, lines[i] - lines[i - 1] - 1);
            }
        }
        // Must stop the test on failure, since the loops below index cells 0 to 4.
        ASSERT_EQ(cells.size(), 5u);
        for (const auto& [first, width] : cells) {
            EXPECT_EQ(width, cells[0].second) << "cell at pixel " << first;
        }
        for (std::size_t row = 0; row < 5; ++row) {
            for (std::size_t column = 0; column < 5; ++column) {
                const QRgb expected = kGlider[row][column] == '#' ? kAqua : kBlue;
                const auto [left, width] = cells[column];
                // The row's cell supplies the top edge, while the column's width doubles as the
                // height.
                const int top = cells[row].first;
                for (int y = top; y < top + width; ++y) {
                    for (int x = left; x < left + width; ++x) {
                        // Fatal, so that a wrong cell reports its first bad pixel instead of one
                        // failure for each.
                        ASSERT_EQ(icon.pixel(x, y), expected) << "cell " << column << "," << row;
                    }
                }
            }
        }
    }
}

} // namespace
