// SPDX-License-Identifier: GPL-3.0-or-later
// zoltemia-cli atlas: tiles where the layout puts them, tinted and shaded as
// worked out by hand, and files that are no atlas refused.
#include <gtest/gtest.h>

#include <filesystem>
#include <ostream>
#include <string>
#include <vector>

#include <QColor>
#include <QImage>

#include "atlas_files.h"
#include "temp_folder.h"
#include "tool_runner.h"

// Failure messages name colours as rgb(r, g, b).
static void PrintTo(const QColor& colour, std::ostream* out) {
    *out << "rgb(" << colour.red() << ", " << colour.green() << ", " << colour.blue() << ")";
}

namespace {

namespace fs = std::filesystem;

// Where docs/census.md puts the mosaic's top-left corner.
constexpr int kLeft = 120;
constexpr int kTop = 88;
// Small enough to work out by hand: a thumbnail is 96 cells across, so each pixel of a tile stands
// for 24 x 24 cells.
constexpr int kTile = 4;

// Dark is the colour of a pixel with no live cell under it, light that of one whose cells are all
// alive.
const QColor kDiesDark(40, 40, 40);
const QColor kOscillatesDark(10, 80, 30), kOscillatesLight(140, 230, 150);
const QColor kNoneDark(110, 25, 10), kNoneLight(255, 160, 120);
// What the mosaic shows where the database has no row for a rule.
const QColor kEmpty(255, 255, 255);

class AtlasCommand : public ::testing::Test {
protected:
    // A fatal failure here keeps the test body from running without a folder to work in.
    void SetUp() override { ASSERT_FALSE(dir.empty()); }

    TToolRun Run(const std::vector<std::string>& arguments) { return RunTool(arguments, dir); }

    // Must stay declared before dir, whose initialiser reads it; members are built in the order of
    // declaration.
    TempFolder folder{"zoltemia-atlas-cli", TempFolder::Kept::OnFailure};
    fs::path dir = folder.Path();
};

// The colour of pixel (px, py) inside tile (column, row).
QColor TilePixel(const QImage& image, int column, int row, int px, int py) {
    // Nothing is clamped, so px = -1 or column = 243 reaches the frame just beside the mosaic,
    // which the layout test uses.
    return image.pixelColor(kLeft + column * kTile + px, kTop + row * kTile + py);
}

// Places are not simply rule / 81 and rule % 81. Rule 3 is expected in row 5, and rule 18467 = 227
// * 81 + 80 in column 231. Both fit a base-3 count in which a digit runs backwards after an odd
// sum of higher digits, so that rows 3, 4, 5 hold rules 5, 4, 3.
TEST_F(AtlasCommand, TilesSitWhereTheLayoutSaysTintedByTheCommonFate) {
    TAtlasRow allBirth = RowOf(0, {8, 0, 0, 0});
    // Two soups for each of the first two fates: the earlier one must win.
    TAtlasRow tie = RowOf(1, {2, 2, 0, 0});
    // Half of every block of 24 x 24 cells alive: an even mix of the tints.
    TAtlasRow checkered = RowOf(3, {0, 8, 0, 0});
    checkered.thumbnail = Thumbnail([](int x, int y) { return (x + y) % 2 == 0; });
    // The left half alive: x runs across the tile.
    TAtlasRow life = RowOf(18467, {1, 1, 5, 1});
    // Pixel columns 0 and 1 cover cells 0 to 47 and come out light; column 2 starts at cell 48 and
    // is dark. Five of the eight soups oscillate, which picks the tint.
    life.thumbnail = Thumbnail([](int x, int) { return x < 48; });
    // The top half alive: y runs down.
    TAtlasRow allDeath = RowOf(19682, {0, 0, 1, 7});
    allDeath.thumbnail = Thumbnail([](int, int y) { return y < 48; });
    WriteAtlasFile(dir / "atlas.sqlite", {allBirth, tie, checkered, life, allDeath});

    const TToolRun run = Run({"atlas", "atlas.sqlite", "-o", "atlas.png", "--tile", std::to_string(kTile)});
    ASSERT_EQ(run.status, 0) << run.err;
    const QImage image(QString::fromStdString((dir / "atlas.png").string()));
    ASSERT_FALSE(image.isNull());
    // 243 columns by 81 rows make 19683 places, one for each rule; at 4 pixels the picture must
    // reach at least 1092 x 412.
    EXPECT_GE(image.width(), kLeft + 243 * kTile);
    EXPECT_GE(image.height(), kTop + 81 * kTile);

    // A pixel is given by its tile and its place in that tile, both counted from 0 at the top
    // left.
    struct Expected {
        const char* what;
        int column, row, px, py;
        QColor colour;
    };
    const Expected expected[] = {
        {"all birth, top left", 0, 0, 0, 0, kDiesDark},
        {"all birth, bottom right", 0, 0, 3, 3, kDiesDark},
        {"a tie goes to the earlier fate", 0, 1, 2, 2, kDiesDark},
        {"half alive", 0, 5, 1, 1, QColor(70, 110, 182)},
        {"B3/S23 left", 231, 80, 1, 3, kOscillatesLight},
        {"B3/S23 right", 231, 80, 2, 0, kOscillatesDark},
        {"all death top", 242, 80, 3, 1, kNoneLight},
        {"all death bottom", 242, 80, 0, 2, kNoneDark},
        {"missing rule 81", 1, 0, 0, 0, kEmpty},
        {"missing rule 19681", 241, 80, 3, 3, kEmpty},
    };
    for (const Expected& e : expected) {
        EXPECT_EQ(TilePixel(image, e.column, e.row, e.px, e.py), e.colour) << e.what;
    }
    // Nothing of the picture strays into the frame around the mosaic.
    EXPECT_EQ(image.pixelColor(kLeft - 1, kTop + 10), QColor(0, 0, 0));
    // x = 119 is the last column of the frame on the left, and tile 243 begins at x = 1092, the
    // first column past the mosaic.
    EXPECT_EQ(TilePixel(image, 0, 0, -1, 0), QColor(0, 0, 0));
    EXPECT_EQ(TilePixel(image, 243, 0, 0, 0), QColor(0, 0, 0));
}

TEST_F(AtlasCommand, TheDefaultTileIsEightPixels) {
    WriteAtlasFile(dir / "atlas.sqlite", {RowOf(0, {0, 0, 0, 1})});
    const TToolRun run = Run({"atlas", "atlas.sqlite", "-o", "atlas.png"});
    ASSERT_EQ(run.status, 0) << run.err;
    const QImage image(QString::fromStdString((dir / "atlas.png").string()));
    // 120 + 1944 + 16 = 2080: the left margin, the tiles and a right margin of 16.
    EXPECT_EQ(image.width(), kLeft + 243 * 8 + 16);
    // The last pixel of the first tile and the first of its neighbour, whose rule has no row:
    // together they fix the tile's width at exactly 8.
    EXPECT_EQ(image.pixelColor(kLeft + 7, kTop + 7), kNoneDark);
    EXPECT_EQ(image.pixelColor(kLeft + 8, kTop), kEmpty);
}

TEST_F(AtlasCommand, RefusesWhatItCannotDrawAndWritesNothing) {
    // The last argument is the schema version written into the file, one above the newest the tool
    // reads.
    WriteAtlasFile(dir / "v3.sqlite", {RowOf(0, {1, 0, 0, 0})}, "3");
    WriteText(dir / "text.sqlite", "not a database\n");
    WriteAtlasFile(dir / "good.sqlite", {RowOf(0, {1, 0, 0, 0})});
    // Status 2 is a command line that is wrong in itself, status 1 an input file that cannot be
    // used. The message need only occur somewhere in standard error.
    struct Case {
        std::vector<std::string> arguments;
        int status;
        std::string message;
    };
    const Case cases[] = {
        {{"atlas", "missing.sqlite", "-o", "out.png"}, 1, "zoltemia-cli: missing.sqlite: no such file\n"},
        {{"atlas", "text.sqlite", "-o", "out.png"}, 1, "zoltemia-cli: text.sqlite: not an atlas database"},
        {{"atlas", "v3.sqlite", "-o", "out.png"},
         1,
         "zoltemia-cli: v3.sqlite: atlas schema version 3; this zoltemia-cli reads versions 1 to 2\n"},
        {{"atlas", "good.sqlite", "-o", "out.png", "--tile", "0"}, 2, "--tile"},
        {{"atlas", "good.sqlite", "-o", "out.png", "--tile", "33"}, 2, "--tile"},
        {{"atlas", "good.sqlite"}, 2, "--output"},
        {{"atlas", "good.sqlite", "-o", "out.gif"},
         2,
         "zoltemia-cli: out.gif: an atlas is a PNG picture; name it .png"},
        {{"atlas", "good.sqlite", "-o", "out"}, 2, "out: an atlas is a PNG picture"},
        {{"atlas", "good.sqlite", "-o", "out.png", "--to", "gif"}, 2, "--to gif: an atlas is a PNG picture"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.arguments[1] + " " + c.arguments.back());
        const TToolRun run = Run(c.arguments);
        EXPECT_EQ(run.status, c.status);
        EXPECT_NE(run.err.find(c.message), std::string::npos) << run.err;
        // These are the output names used by the cases, looked for after each run so that a
        // leftover is blamed on the run that made it.
        EXPECT_FALSE(fs::exists(dir / "out.png"));
        EXPECT_FALSE(fs::exists(dir / "out.gif"));
        EXPECT_FALSE(fs::exists(dir / "out"));
    }
}

TEST_F(AtlasCommand, AnyNameTakesThePngOnlyWhenAskedTo) {
    WriteAtlasFile(dir / "good.sqlite", {RowOf(0, {1, 0, 0, 0})});
    // The eight bytes that open a PNG file. The length is given outright, as the text holds bytes
    // that are not printable.
    const std::string png("\x89PNG\r\n\x1A\n", 8);
    // The format given in capitals overrides a .gif name, a capital extension counts as .png, and
    // "-" sends the picture to standard output.
    for (const std::vector<std::string>& options :
         {std::vector<std::string>{"-o", "out.gif", "--to", "PNG"}, {"-o", "OUT.PNG"}, {"-o", "-"}}) {
        SCOPED_TRACE(options[1]);
        std::vector<std::string> arguments = {"atlas", "good.sqlite"};
        arguments.insert(arguments.end(), options.begin(), options.end());
        const TToolRun run = Run(arguments);
        ASSERT_EQ(run.status, 0) << run.err;
        const std::string written = options[1] == "-" ? run.out : ReadText(dir / options[1]);
        EXPECT_EQ(written.substr(0, png.size()), png);
    }
}

} // namespace
