// SPDX-License-Identifier: GPL-3.0-or-later
// Pixel rules of the drawing surface: what a new bitmap holds, which pixels a
// fill and a line cover, and how a bitmap is copied onto another.
#include <functional>
#include <ostream>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "platform/graphics.h"

namespace {

// Small pictures are written as rows of letters, one per pixel.
char Letter(TColor color) {
    // Any colour other than these four becomes '?', a letter that no expected picture holds, so a
    // stray colour fails the comparison instead of passing for a known one.
    switch (color) {
    case clWhite:
        return '.';
    case clBlue:
        return 'B';
    case clAqua:
        return 'A';
    case clBlack:
        return 'K';
    default:
        return '?';
    }
}

std::vector<std::string> Picture(TBitmap& bitmap) {
    std::vector<std::string> rows;
    for (int y = 0; y < bitmap.Height(); ++y) {
        std::string row;
        for (int x = 0; x < bitmap.Width(); ++x) {
            row += Letter(bitmap.Canvas().Pixel(x, y));
        }
        rows.push_back(row);
    }
    return rows;
}

TEST(Canvas, ColoursFollowTheBlueGreenRedNotation) {
    struct Case {
        TColor color;
        int red, green, blue;
    };
    // White and black look the same with red and blue exchanged, so the other three cases are what
    // catches a swapped order: 0x00332211 must give red 0x11, green 0x22 and blue 0x33, the lowest
    // byte being red.
    const Case cases[] = {
        {clWhite, 255, 255, 255},       {clBlue, 0, 0, 255}, {clAqua, 0, 255, 255}, {clBlack, 0, 0, 0},
        {0x00332211, 0x11, 0x22, 0x33},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.color);
        const QRgb rgb = ColorToRgb(c.color);
        EXPECT_EQ(qRed(rgb), c.red);
        EXPECT_EQ(qGreen(rgb), c.green);
        EXPECT_EQ(qBlue(rgb), c.blue);
        // The way back must restore the whole TColor, so no alpha bits of the QRgb may stay behind
        // in its top byte.
        EXPECT_EQ(RgbToColor(rgb), c.color);
    }
}

TEST(Canvas, NewBitmapIsWhiteAllOverAtItsSize) {
    TBitmap bitmap;
    bitmap.SetSize(7, 3);
    EXPECT_EQ(bitmap.Width(), 7);
    EXPECT_EQ(bitmap.Height(), 3);
    EXPECT_EQ(Picture(bitmap), (std::vector<std::string>{".......", ".......", "......."}));

    // Giving a used bitmap a new size starts it white again.
    bitmap.Canvas().BrushColor = clBlue;
    bitmap.Canvas().FillRect(TRect{0, 0, 7, 3});
    bitmap.SetSize(2, 2);
    EXPECT_EQ(Picture(bitmap), (std::vector<std::string>{"..", ".."}));
}

// One drawing on a fresh surface. `expected` needs five rows of six letters to match the 6 by 5
// bitmap, and `name` becomes part of the test's name, where GoogleTest wants plain letters and
// digits and no duplicates.
struct DrawingCase {
    const char* name;
    std::function<void(TCanvas&)> draw;
    std::vector<std::string> expected;
};

class CanvasDrawing : public ::testing::TestWithParam<DrawingCase> {};

TEST_P(CanvasDrawing, CoversExactlyTheseOnAWhiteSixByFive) {
    TBitmap bitmap;
    bitmap.SetSize(6, 5);
    GetParam().draw(bitmap.Canvas());
    EXPECT_EQ(Picture(bitmap), GetParam().expected);
}

// The numbers are left, top, right and bottom, the last two not covered: {1, 1, 4, 3} paints x 1
// to 3 and y 1 to 2, six pixels. The brush is set first because the fill takes its colour from it.
void Fill(TCanvas& canvas, TRect rect) {
    canvas.BrushColor = clBlue;
    canvas.FillRect(rect);
}

// Paints from the start up to, but not onto, the end point: (0, 2) to (4, 2) covers x 0 to 3. The
// pen then stands on the unpainted end point, where another LineTo can go on.
void Line(TCanvas& canvas, int fromX, int fromY, int toX, int toY) {
    canvas.PenColor = clBlue;
    canvas.MoveTo(fromX, fromY);
    canvas.LineTo(toX, toY);
}

const DrawingCase kDrawingCases[] = {
    {"FillLeavesRightColumnAndBottomRow",
     [](TCanvas& c) {
         Fill(c, {1, 1, 4, 3});
     },
     {"......", ".BBB..", ".BBB..", "......", "......"}},
    {"FillOfTheWholeSizeLeavesNothing",
     [](TCanvas& c) {
         Fill(c, {0, 0, 6, 5});
     },
     {"BBBBBB", "BBBBBB", "BBBBBB", "BBBBBB", "BBBBBB"}},
    {"FillOneShortOfTheSizeKeepsLastColumnAndRowWhite",
     [](TCanvas& c) {
         Fill(c, {0, 0, 5, 4});
     },
     {"BBBBB.", "BBBBB.", "BBBBB.", "BBBBB.", "......"}},
    {"EmptyFillPaintsNothing",
     [](TCanvas& c) {
         Fill(c, {2, 2, 2, 4});
     },
     {"......", "......", "......", "......", "......"}},
    {"FillBeyondTheEdgesIsClipped",
     [](TCanvas& c) {
         // Cut to the surface, this is x 0 to 5 and y 3 to 4.
         Fill(c, {-3, 3, 99, 99});
     },
     {"......", "......", "......", "BBBBBB", "BBBBBB"}},
    {"HorizontalLineLeavesItsEndPoint",
     [](TCanvas& c) { Line(c, 0, 2, 4, 2); },
     {"......", "......", "BBBB..", "......", "......"}},
    {"VerticalLineLeavesItsEndPoint",
     [](TCanvas& c) { Line(c, 3, 0, 3, 4); },
     {"...B..", "...B..", "...B..", "...B..", "......"}},
    {"LineDrawnBackwardsStartsAtThePen",
     [](TCanvas& c) { Line(c, 5, 1, 1, 1); },
     {"......", "..BBBB", "......", "......", "......"}},
    {"LineToThePenItselfDrawsNothing",
     [](TCanvas& c) { Line(c, 2, 2, 2, 2); },
     {"......", "......", "......", "......", "......"}},
    {"LineRunningOffTheSurfaceIsClipped",
     [](TCanvas& c) { Line(c, 4, 4, 9, 4); },
     {"......", "......", "......", "......", "....BB"}},
    {"PenMovesToTheEndPointSoLinesJoin",
     [](TCanvas& c) {
         Line(c, 0, 0, 3, 0);
         // The first line stops at (2, 0) with the pen on (3, 0). This one paints (3, 0) to (3,
         // 2), which closes the corner, and leaves (3, 3) white.
         c.LineTo(3, 3);
     },
     {"BBBB..", "...B..", "...B..", "......", "......"}},
};

INSTANTIATE_TEST_SUITE_P(Rules, CanvasDrawing, ::testing::ValuesIn(kDrawingCases),
                         [](const auto& info) { return std::string(info.param.name); });

// `x` and `y` say where the source's top left pixel lands on the target. They may be negative or
// past the edge.
struct CopyCase {
    const char* name;
    int x, y;
    std::vector<std::string> expected;
};

class CanvasCopy : public ::testing::TestWithParam<CopyCase> {};

// The source is three by two with a different colour in each of its corners,
// so that a shifted or mirrored copy shows.
TEST_P(CanvasCopy, CopiesEveryPixelOfTheSourceClippedToTheTarget) {
    TBitmap source;
    source.SetSize(3, 2);
    TCanvas& s = source.Canvas();
    s.BrushColor = clBlue;
    s.FillRect({0, 0, 1, 1});
    s.BrushColor = clAqua;
    s.FillRect({2, 0, 3, 1});
    s.BrushColor = clBlack;
    s.FillRect({0, 1, 1, 2});
    // Checked before the copy, since a source drawn wrongly would make the expected targets
    // meaningless. The fourth corner, (2, 1), is white from the start.
    ASSERT_EQ(Picture(source), (std::vector<std::string>{"B.A", "K.."}));

    // The target starts all aqua so that the white pixels of the source show.
    TBitmap target;
    target.SetSize(5, 4);
    target.Canvas().BrushColor = clAqua;
    target.Canvas().FillRect({0, 0, 5, 4});
    // At (3, 3) two columns and one row of the source fit, so its "B." lands in the bottom right
    // corner. At (-1, -1) just its (1, 1) and (2, 1) are left, both white.
    target.Canvas().Draw(GetParam().x, GetParam().y, source);
    EXPECT_EQ(Picture(target), GetParam().expected);
}

const CopyCase kCopyCases[] = {
    {"AtTheOrigin", 0, 0, {"B.AAA", "K..AA", "AAAAA", "AAAAA"}},
    {"Inside", 1, 1, {"AAAAA", "AB.AA", "AK..A", "AAAAA"}},
    {"OverTheRightAndBottomEdges", 3, 3, {"AAAAA", "AAAAA", "AAAAA", "AAAB."}},
    {"OverTheLeftAndTopEdges", -1, -1, {"..AAA", "AAAAA", "AAAAA", "AAAAA"}},
    {"EntirelyOutside", 5, 0, {"AAAAA", "AAAAA", "AAAAA", "AAAAA"}},
};

INSTANTIATE_TEST_SUITE_P(Rules, CanvasCopy, ::testing::ValuesIn(kCopyCases),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(Canvas, CopyOfALargeBitmapIsExact) {
    // Every pixel different, so that any misplaced pixel shows.
    TBitmap source;
    source.SetSize(481, 481);
    for (int y = 0; y < 481; ++y) {
        for (int x = 0; x < 481; ++x) {
            // x stays below 4096, which keeps it clear of the bits of y: pixel (5, 2) gets 0x2005.
            // The largest value, 0x1E01E0, still fits the three colour bytes, so no two pixels
            // share a colour.
            source.Canvas().BrushColor = static_cast<TColor>(x | (y << 12));
            source.Canvas().FillRect({x, y, x + 1, y + 1});
        }
    }
    TBitmap target;
    target.SetSize(481, 481);
    target.Canvas().Draw(0, 0, source);
    EXPECT_EQ(target.Image(), source.Image());
}

// A whole copy between two surfaces that have been copied onto each other
// before covers only what was drawn on either since. Whatever was drawn, and
// by whatever means, the copy must leave the target equal to the source.
struct PairedCopyCase {
    const char* name;
    // Drawn on the source, the target and a third bitmap between the copies.
    std::function<void(TBitmap& source, TBitmap& target, TBitmap& other)> between;
};

void Spot(TBitmap& bitmap, TColor color, int x, int y) {
    bitmap.Canvas().BrushColor = color;
    bitmap.Canvas().FillRect({x, y, x + 1, y + 1});
}

const PairedCopyCase kPairedCopyCases[] = {
    {"NothingDrawn", [](TBitmap&, TBitmap&, TBitmap&) {}},
    {"FillOnTheSource", [](TBitmap& s, TBitmap&, TBitmap&) { Spot(s, clAqua, 3, 2); }},
    {"FillOnTheTarget", [](TBitmap&, TBitmap& t, TBitmap&) { Spot(t, clAqua, 9, 4); }},
    {"FillsFarApartOnBoth",
     [](TBitmap& s, TBitmap& t, TBitmap&) {
         // Opposite corners of the 12 by 7 surface, one on each side: the copy has to bring the
         // source's pixel over and also wipe out the target's own.
         Spot(s, clAqua, 0, 0);
         Spot(t, clBlack, 11, 6);
     }},
    {"LineOnTheTarget",
     [](TBitmap&, TBitmap& t, TBitmap&) {
         t.Canvas().PenColor = clBlack;
         t.Canvas().MoveTo(11, 0);
         t.Canvas().LineTo(0, 6);
     }},
    {"RowWrittenStraightIntoTheSource", [](TBitmap& s, TBitmap&, TBitmap&) { s.ScanLine(5)[7] = qRgb(1, 2, 3); }},
    {"PartOfAnotherBitmapCopiedOntoTheTarget",
     [](TBitmap&, TBitmap& t, TBitmap& o) {
         o.SetSize(3, 3);
         t.Canvas().Draw(4, 2, o);
     }},
    {"AnotherBitmapCopiedWholeOntoTheTarget",
     [](TBitmap&, TBitmap& t, TBitmap& o) {
         Spot(o, clBlack, 2, 2);
         t.Canvas().Draw(0, 0, o);
     }},
    {"SourceCopiedWholeOntoAnotherBitmap",
     [](TBitmap& s, TBitmap& t, TBitmap& o) {
         s.Canvas().Draw(0, 0, o); // the source leaves the pair
         // In the first round the source has just lost its blue pixel at (4, 4) and gained one at
         // (10, 1). A copy confined to this spot would leave the target wrong at both.
         Spot(t, clAqua, 1, 1);
     }},
    {"TargetCopiedBackOntoTheSource",
     [](TBitmap& s, TBitmap& t, TBitmap&) {
         Spot(t, clAqua, 6, 3);
         s.Canvas().Draw(0, 0, t);
         Spot(s, clBlack, 2, 5);
     }},
    {"SourceGivenItsSizeAgain", [](TBitmap& s, TBitmap&, TBitmap&) { s.SetSize(12, 7); }},
    {"TargetGivenItsSizeAgain", [](TBitmap&, TBitmap& t, TBitmap&) { t.SetSize(12, 7); }},
};

// GoogleTest finds this by the argument's type and prints the case's name in its messages instead
// of the bytes of the struct.
void PrintTo(const PairedCopyCase& c, std::ostream* out) { *out << c.name; }

class CanvasPairedCopy : public ::testing::TestWithParam<PairedCopyCase> {};

TEST_P(CanvasPairedCopy, LeavesTheTargetEqualToTheSource) {
    TBitmap source;
    TBitmap target;
    TBitmap other;
    for (TBitmap* bitmap : {&source, &target, &other}) {
        bitmap->SetSize(12, 7);
    }
    Spot(source, clBlue, 4, 4);
    Spot(target, clBlack, 5, 5);
    Spot(other, clBlue, 10, 1);
    target.Canvas().Draw(0, 0, source);
    ASSERT_EQ(target.Image(), source.Image());

    // The second round starts from what the first copy left behind, so a change kept on record too
    // long or forgotten too early shows there.
    for (int round = 0; round < 2; ++round) {
        SCOPED_TRACE(round);
        GetParam().between(source, target, other);
        target.Canvas().Draw(0, 0, source);
        EXPECT_EQ(target.Image(), source.Image());
    }
}

INSTANTIATE_TEST_SUITE_P(Rules, CanvasPairedCopy, ::testing::ValuesIn(kPairedCopyCases),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(Canvas, PairedCopiesSurviveEitherSideBeingDestroyed) {
    TBitmap target;
    target.SetSize(4, 4);
    {
        TBitmap source;
        source.SetSize(4, 4);
        target.Canvas().Draw(0, 0, source);
    }
    TBitmap next; // may take the old source's place in memory
    next.SetSize(4, 4);
    Spot(next, clAqua, 1, 1);
    // The target is still white here. Were `next` taken for the destroyed source, its aqua pixel
    // at (1, 1) could be left out of the copy.
    target.Canvas().Draw(0, 0, next);
    EXPECT_EQ(target.Image(), next.Image());
}

} // namespace
