// SPDX-License-Identifier: GPL-3.0-or-later
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <memory>
#include <random>
#include <set>
#include <utility>
#include <vector>

#include "engine/board_state.h"
#include "engine/cell_rect.h"
#include "engine/live_cells.h"
#include "engine/region_edits.h"
#include "engine/symmetric_fill.h"

namespace {

using Cell = std::pair<std::int32_t, std::int32_t>; // (x, y)
using Cells = std::set<Cell>;

std::unique_ptr<TBoardState> BoardWith(const Cells& live) {
    auto board = std::make_unique<TBoardState>();
    for (const auto& [x, y] : live) board->cells[CellIndex(x, y)] = cellAlive;
    board->population = CountLive(board->cells);
    board->generation = 77;
    board->rules = kDefaultRules;
    board->prevCells[5] = 1;
    return board;
}

Cells LiveOf(const TBoardState& board) {
    Cells live;
    for (std::int32_t x = 0; x < kBoardSide; ++x)
        for (std::int32_t y = 0; y < kBoardSide; ++y)
            if (IsAlive(board.cells[CellIndex(x, y)])) live.insert({x, y});
    return live;
}

bool SameState(const TBoardState& a, const TBoardState& b) {
    return a.cells == b.cells && a.generation == b.generation && a.population == b.population && a.rules == b.rules &&
           a.prevCells == b.prevCells;
}

struct TransformCase {
    const char* name;
    TCellRect rect;
    Cells before;
    TTransform transform;
    Cells after;
    TCellRect afterRect;
};

// Hand-worked: the asymmetric L of a 3 x 2 box, an even square at the corner,
// an odd square at the opposite corner, and a cell outside the box that stays.
const std::vector<TransformCase> kTransformCases = {
    {"right 3x2",
     {10, 20, 3, 2},
     {{10, 20}, {11, 20}, {12, 21}},
     TTransform::RotateRight,
     {{11, 20}, {11, 21}, {10, 22}},
     {10, 20, 2, 3}},
    {"left 3x2",
     {10, 20, 3, 2},
     {{10, 20}, {11, 20}, {12, 21}},
     TTransform::RotateLeft,
     {{10, 22}, {10, 21}, {11, 20}},
     {10, 20, 2, 3}},
    {"mirror 3x2",
     {10, 20, 3, 2},
     {{10, 20}, {11, 20}, {12, 21}},
     TTransform::FlipLeftRight,
     {{12, 20}, {11, 20}, {10, 21}},
     {10, 20, 3, 2}},
    {"upside down 3x2",
     {10, 20, 3, 2},
     {{10, 20}, {11, 20}, {12, 21}},
     TTransform::FlipUpDown,
     {{10, 21}, {11, 21}, {12, 20}},
     {10, 20, 3, 2}},
    {"right 4x4 at the corner",
     {0, 0, 4, 4},
     {{0, 0}, {1, 0}, {0, 1}, {50, 50}},
     TTransform::RotateRight,
     {{3, 0}, {3, 1}, {2, 0}, {50, 50}},
     {0, 0, 4, 4}},
    {"left 3x3 at the far corner",
     {93, 93, 3, 3},
     {{93, 93}, {94, 93}},
     TTransform::RotateLeft,
     {{93, 95}, {93, 94}},
     {93, 93, 3, 3}},
    {"mirror 1x5 at the left edge",
     {0, 40, 1, 5},
     {{0, 40}, {0, 41}},
     TTransform::FlipUpDown,
     {{0, 44}, {0, 43}},
     {0, 40, 1, 5}},
    // The turned box touches the edge without reaching past it.
    {"right 4x7 at the top", {5, 0, 4, 7}, {{5, 0}, {8, 6}}, TTransform::RotateRight, {{10, 1}, {4, 4}}, {4, 1, 7, 4}},
};

TEST(TransformRegion, MovesTheCellsOfHandWorkedBoards) {
    for (const TransformCase& c : kTransformCases) {
        SCOPED_TRACE(c.name);
        auto board = BoardWith(c.before);
        const TRegionEdit edit = TransformRegion(*board, c.rect, c.transform);
        EXPECT_EQ(edit.refusal, TEditRefusal::None);
        EXPECT_EQ(LiveOf(*board), c.after);
        EXPECT_EQ(edit.rect, c.afterRect);
        EXPECT_EQ(board->population, static_cast<std::int32_t>(c.after.size()));
        EXPECT_EQ(board->generation, 77);
    }
}

TEST(TransformRegion, TurnsAndMirrorsUndoEachOther) {
    const std::vector<TCellRect> rects = {{30, 30, 7, 4}, {30, 30, 4, 7}, {30, 30, 6, 6}, {30, 30, 5, 5}};
    for (const TCellRect& rect : rects) {
        auto board = BoardWith({});
        std::srand(static_cast<unsigned>(rect.width * 10 + rect.height));
        for (std::int32_t x = rect.left; x < rect.Right(); ++x)
            for (std::int32_t y = rect.top; y < rect.Bottom(); ++y)
                if (std::rand() % 2 != 0) board->cells[CellIndex(x, y)] = cellAlive;
        board->population = CountLive(board->cells);
        const auto original = std::make_unique<TBoardState>(*board);
        TCellRect turned = TransformRegion(*board, rect, TTransform::RotateRight).rect;
        EXPECT_EQ(TransformRegion(*board, turned, TTransform::RotateLeft).rect, rect);
        EXPECT_TRUE(SameState(*board, *original));
        TCellRect r = rect;
        for (int i = 0; i < 4; ++i) r = TransformRegion(*board, r, TTransform::RotateRight).rect;
        EXPECT_EQ(r, rect);
        EXPECT_TRUE(SameState(*board, *original));
        for (TTransform flip : {TTransform::FlipLeftRight, TTransform::FlipUpDown}) {
            TransformRegion(*board, rect, flip);
            EXPECT_FALSE(SameState(*board, *original));
            TransformRegion(*board, rect, flip);
            EXPECT_TRUE(SameState(*board, *original));
        }
    }
}

TEST(RegionEdits, ARefusalLeavesTheBoardUntouched) {
    struct Case {
        TCellRect rect;
        Cells live;
        TTransform transform;
        TEditRefusal refusal;
    };
    // A 5 x 1 box at the top turns into a 1 x 5 box reaching two rows above
    // it; the turned box alone is refused too, where only dead cells go off,
    // as clipping it would turn it back about another centre.
    const std::vector<Case> cases = {
        {{0, 0, 5, 1}, {{0, 0}, {4, 0}}, TTransform::RotateRight, TEditRefusal::CellWouldLeaveBoard},
        {{91, 0, 5, 1}, {{95, 0}}, TTransform::RotateLeft, TEditRefusal::CellWouldLeaveBoard},
        {{0, 90, 1, 6}, {{0, 95}}, TTransform::RotateRight, TEditRefusal::CellWouldLeaveBoard},
        {{0, 0, 5, 1}, {{2, 0}, {4, 0}}, TTransform::RotateRight, TEditRefusal::BoxWouldLeaveBoard},
        {{40, 0, 10, 2},
         {{44, 0}, {45, 0}, {44, 1}, {45, 1}},
         TTransform::RotateRight,
         TEditRefusal::BoxWouldLeaveBoard},
        {{94, 40, 2, 10}, {{94, 44}, {95, 45}}, TTransform::RotateLeft, TEditRefusal::BoxWouldLeaveBoard},
        {{40, 94, 9, 2}, {}, TTransform::RotateRight, TEditRefusal::BoxWouldLeaveBoard},
    };
    for (const Case& c : cases) {
        auto board = BoardWith(c.live);
        const auto original = std::make_unique<TBoardState>(*board);
        const TRegionEdit edit = TransformRegion(*board, c.rect, c.transform);
        EXPECT_EQ(edit.refusal, c.refusal);
        EXPECT_EQ(edit.rect, c.rect);
        EXPECT_TRUE(SameState(*board, *original));
    }
    auto board = BoardWith({{94, 10}, {20, 20}});
    const auto original = std::make_unique<TBoardState>(*board);
    EXPECT_EQ(MoveRegion(*board, {90, 5, 5, 10}, 2, 0).refusal, TEditRefusal::CellWouldLeaveBoard);
    EXPECT_TRUE(SameState(*board, *original));
}

// Boxes along every edge and in the corners, each with its own scatter of
// live cells: a turn either is refused, changing nothing, or leaves the box
// on the board, and the opposite turn gives back the box and every cell.
TEST(TransformRegion, ATurnIsUndoneByTheOppositeTurnWhereverTheBoxLies) {
    std::mt19937 rng(5);
    std::int32_t turned = 0;
    for (const std::int32_t width : {1, 2, 3, 6, 10}) {
        for (const std::int32_t height : {1, 2, 5, 10}) {
            for (const std::int32_t left : {0, 1, 3, 43, 93 - width, 95 - width, 96 - width}) {
                for (const std::int32_t top : {0, 2, 40, 94 - height, 96 - height}) {
                    const TCellRect rect{left, top, width, height};
                    auto board = BoardWith({{0, 50}, {95, 50}, {50, 0}, {50, 95}});
                    for (std::int32_t x = rect.left; x < rect.Right(); ++x)
                        for (std::int32_t y = rect.top; y < rect.Bottom(); ++y)
                            board->cells[CellIndex(x, y)] = rng() % 3 == 0 ? cellAlive : cellDead;
                    board->population = CountLive(board->cells);
                    const auto original = std::make_unique<TBoardState>(*board);
                    for (const auto& [there, back] : {std::pair{TTransform::RotateRight, TTransform::RotateLeft},
                                                      std::pair{TTransform::RotateLeft, TTransform::RotateRight}}) {
                        SCOPED_TRACE(::testing::Message() << width << "x" << height << " at " << left << "," << top
                                                          << (there == TTransform::RotateRight ? " right" : " left"));
                        const TRegionEdit edit = TransformRegion(*board, rect, there);
                        if (edit.refusal != TEditRefusal::None) {
                            EXPECT_EQ(edit.rect, rect);
                            EXPECT_TRUE(SameState(*board, *original));
                            continue;
                        }
                        ++turned;
                        EXPECT_EQ(Intersect(edit.rect, kWholeBoard), edit.rect);
                        EXPECT_EQ((std::pair{edit.rect.width, edit.rect.height}), (std::pair{height, width}));
                        const TRegionEdit undone = TransformRegion(*board, edit.rect, back);
                        EXPECT_EQ(undone.refusal, TEditRefusal::None);
                        EXPECT_EQ(undone.rect, rect);
                        EXPECT_TRUE(SameState(*board, *original));
                    }
                }
            }
        }
    }
    EXPECT_GT(turned, 200) << "too few boxes fit when turned";
}

TEST(MoveRegion, CarriesTheBoxAndClearsWhatItLeaves) {
    // The box's dead cells do not clear what they land on.
    auto board = BoardWith({{10, 10}, {11, 11}, {13, 10}, {40, 40}});
    const TRegionEdit edit = MoveRegion(*board, {10, 10, 2, 2}, 2, 0);
    EXPECT_EQ(edit.refusal, TEditRefusal::None);
    EXPECT_EQ(edit.rect, (TCellRect{12, 10, 2, 2}));
    EXPECT_EQ(LiveOf(*board), (Cells{{12, 10}, {13, 11}, {13, 10}, {40, 40}}));
    EXPECT_EQ(board->population, 4);
    // Off the edge only where no live cell goes: the box is clipped.
    board = BoardWith({{95, 0}});
    EXPECT_EQ(MoveRegion(*board, {94, 0, 2, 2}, 0, 1).rect, (TCellRect{94, 1, 2, 2}));
    EXPECT_EQ(MoveRegion(*board, {94, 1, 2, 2}, -1, 0).rect, (TCellRect{93, 1, 2, 2}));
    EXPECT_EQ(LiveOf(*board), (Cells{{94, 1}}));
}

TEST(ClampMove, StopsTheBoxAtTheEdge) {
    struct Case {
        TCellRect rect;
        std::int32_t dx, dy, wantX, wantY;
    };
    const std::vector<Case> cases = {{{10, 10, 5, 5}, 3, -4, 3, -4},
                                     {{10, 10, 5, 5}, -20, 200, -10, 81},
                                     {{0, 0, 96, 96}, 1, -1, 0, 0},
                                     {{90, 0, 6, 1}, 5, 0, 0, 0}};
    for (const Case& c : cases) {
        std::int32_t dx = c.dx;
        std::int32_t dy = c.dy;
        ClampMove(c.rect, dx, dy);
        EXPECT_EQ(dx, c.wantX);
        EXPECT_EQ(dy, c.wantY);
    }
}

TEST(PasteCells, CombinesEachModeCellByCell) {
    // The pattern's 2 x 2 box: left column live. Under it: top row live.
    TCellBits pattern;
    pattern.set(CellIndex(0, 0));
    pattern.set(CellIndex(0, 1));
    const Cells under = {{10, 10}, {11, 10}, {12, 10}, {9, 11}};
    struct Case {
        TPasteMode mode;
        Cells after;
    };
    const std::vector<Case> cases = {
        {TPasteMode::Or, {{10, 10}, {11, 10}, {10, 11}, {12, 10}, {9, 11}}},
        {TPasteMode::Overwrite, {{10, 10}, {10, 11}, {12, 10}, {9, 11}}},
        {TPasteMode::Xor, {{11, 10}, {10, 11}, {12, 10}, {9, 11}}},
        {TPasteMode::And, {{10, 10}, {12, 10}, {9, 11}}},
    };
    for (const Case& c : cases) {
        auto board = BoardWith(under);
        PasteCells(*board, pattern, {10, 10, 2, 2}, c.mode, TTopology::Wall);
        EXPECT_EQ(LiveOf(*board), c.after) << static_cast<int>(c.mode);
        EXPECT_EQ(board->population, static_cast<std::int32_t>(c.after.size()));
    }
    // Off the board the box is cut.
    auto board = BoardWith({{95, 95}});
    PasteCells(*board, pattern, {95, 94, 2, 2}, TPasteMode::Overwrite, TTopology::Wall);
    EXPECT_EQ(LiveOf(*board), (Cells{{95, 94}, {95, 95}}));
}

// A box across the corner: the walls leave out what falls off them and count
// its live cells; the torus brings the box's every cell, dead ones included,
// in at the opposite edges.
TEST(PasteCells, WrapsOnTheTorusAndCountsWhatFallsOffTheWalls) {
    TCellBits column; // a 3 x 2 box, its left column live
    column.set(CellIndex(0, 0));
    column.set(CellIndex(0, 1));
    TCellBits line; // a 10 x 1 box, all live
    for (std::int32_t x = 0; x < 10; ++x) line.set(CellIndex(x, 0));
    struct Case {
        const char* name;
        const TCellBits& pattern;
        TCellRect at;
        TPasteMode mode;
        TTopology topology;
        Cells after;
        std::int32_t lost;
    };
    const Cells under = {{0, 0}, {1, 0}, {5, 5}};
    const std::vector<Case> cases = {
        {"line at the walls",
         line,
         {90, 5, 10, 1},
         TPasteMode::Or,
         TTopology::Wall,
         Cells{{0, 0}, {1, 0}, {5, 5}, {90, 5}, {91, 5}, {92, 5}, {93, 5}, {94, 5}, {95, 5}},
         4},
        {"line on the torus",
         line,
         {90, 5, 10, 1},
         TPasteMode::Or,
         TTopology::Torus,
         Cells{{0, 0},
               {1, 0},
               {5, 5},
               {90, 5},
               {91, 5},
               {92, 5},
               {93, 5},
               {94, 5},
               {95, 5},
               {0, 5},
               {1, 5},
               {2, 5},
               {3, 5}},
         0},
        {"line from beyond the left edge",
         line,
         {-3, 5, 10, 1},
         TPasteMode::Or,
         TTopology::Torus,
         Cells{{0, 0}, {1, 0}, {5, 5}, {93, 5}, {94, 5}, {95, 5}, {0, 5}, {1, 5}, {2, 5}, {3, 5}, {4, 5}, {6, 5}},
         0},
        {"overwrite at the walls",
         column,
         {95, 95, 3, 2},
         TPasteMode::Overwrite,
         TTopology::Wall,
         Cells{{0, 0}, {1, 0}, {5, 5}, {95, 95}},
         1},
        {"overwrite on the torus",
         column,
         {95, 95, 3, 2},
         TPasteMode::Overwrite,
         TTopology::Torus,
         Cells{{95, 95}, {95, 0}, {5, 5}},
         0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        auto board = BoardWith(under);
        EXPECT_EQ(PasteCells(*board, c.pattern, c.at, c.mode, c.topology), c.lost);
        EXPECT_EQ(LiveOf(*board), c.after);
        EXPECT_EQ(board->population, static_cast<std::int32_t>(c.after.size()));
    }
}

TEST(RegionEdits, ClearAndInvertKeepToTheirSide) {
    const Cells live = {{0, 0}, {5, 5}, {6, 6}, {95, 95}};
    const TCellRect rect{5, 5, 2, 3};
    auto board = BoardWith(live);
    ClearInside(*board, rect);
    EXPECT_EQ(LiveOf(*board), (Cells{{0, 0}, {95, 95}}));
    EXPECT_EQ(board->population, 2);
    board = BoardWith(live);
    ClearOutside(*board, rect);
    EXPECT_EQ(LiveOf(*board), (Cells{{5, 5}, {6, 6}}));
    board = BoardWith(live);
    InvertInside(*board, rect);
    EXPECT_EQ(LiveOf(*board), (Cells{{0, 0}, {5, 6}, {5, 7}, {6, 5}, {6, 7}, {95, 95}}));
    EXPECT_EQ(board->population, 6);
    EXPECT_EQ(board->generation, 77);
}

TEST(PaintLine, LeavesNoGapBetweenItsEnds) {
    const std::vector<std::vector<std::int32_t>> lines = {
        {3, 3, 3, 3}, {0, 0, 95, 95}, {95, 0, 0, 7}, {10, 50, 12, 10}, {-5, 2, 100, 4}};
    for (const auto& l : lines) {
        auto board = BoardWith({});
        std::vector<Cell> order;
        PaintLine(*board, l[0], l[1], l[2], l[3], cellAlive,
                  [&](std::int32_t x, std::int32_t y) { order.emplace_back(x, y); });
        const std::int32_t steps = std::max(std::abs(l[2] - l[0]), std::abs(l[3] - l[1]));
        std::int32_t onBoard = 0;
        for (std::int32_t i = 0; i <= steps; ++i) {
            const std::int32_t x = l[0] + (l[2] - l[0]) * i / std::max(steps, 1);
            onBoard += IsOnBoard(x, 0) ? 1 : 0;
        }
        EXPECT_EQ(static_cast<std::int32_t>(order.size()), onBoard);
        EXPECT_EQ(board->population, onBoard);
        for (std::size_t i = 1; i < order.size(); ++i) {
            EXPECT_LE(std::abs(order[i].first - order[i - 1].first), 1);
            EXPECT_LE(std::abs(order[i].second - order[i - 1].second), 1);
        }
        if (IsOnBoard(l[0], l[1])) {
            EXPECT_EQ(order.front(), Cell(l[0], l[1]));
        }
        if (IsOnBoard(l[2], l[3])) {
            EXPECT_EQ(order.back(), Cell(l[2], l[3]));
        }
    }
    // Cells already in the state are not reported.
    auto board = BoardWith({{1, 0}});
    std::int32_t reported = 0;
    PaintLine(*board, 0, 0, 2, 0, cellDead, [&](std::int32_t, std::int32_t) { ++reported; });
    EXPECT_EQ(reported, 1);
    EXPECT_EQ(board->population, 0);
}

constexpr TSymmetry kSymmetries[] = {
    TSymmetry::None,         TSymmetry::C2,        TSymmetry::C4,          TSymmetry::D2Vertical,
    TSymmetry::D2Horizontal, TSymmetry::D4Mirrors, TSymmetry::D4Diagonals, TSymmetry::D8};

TEST(FillRandom, EachSymmetryFillIsUnchangedUnderItsGroup) {
    const std::vector<TCellRect> rects = {{0, 0, 7, 7}, {40, 41, 8, 8}, {88, 80, 8, 11}, {3, 60, 1, 1}};
    for (const TSymmetry symmetry : kSymmetries) {
        for (const TCellRect& rect : rects) {
            if (NeedsSquare(symmetry) && rect.width != rect.height) continue;
            SCOPED_TRACE(static_cast<int>(symmetry));
            auto board = BoardWith({{20, 20}});
            ASSERT_EQ(FillRandom(*board, rect, {50, symmetry, 1234}), TEditRefusal::None);
            EXPECT_EQ(board->population, CountLive(board->cells));
            if (!rect.Contains(20, 20)) {
                EXPECT_TRUE(IsAlive(board->cells[CellIndex(20, 20)]));
            }
            for (const TBoxTransform& transform : SymmetryGroup(symmetry)) {
                for (std::int32_t x = 0; x < rect.width; ++x) {
                    for (std::int32_t y = 0; y < rect.height; ++y) {
                        std::int32_t tx = x;
                        std::int32_t ty = y;
                        ApplyTransform(transform, rect.width, rect.height, tx, ty);
                        ASSERT_TRUE(rect.Contains(rect.left + tx, rect.top + ty));
                        ASSERT_EQ(board->cells[CellIndex(rect.left + x, rect.top + y)],
                                  board->cells[CellIndex(rect.left + tx, rect.top + ty)])
                            << x << "," << y;
                    }
                }
            }
        }
    }
}

TEST(FillRandom, AGroupWithQuarterTurnsRefusesAnOblongBox) {
    for (const TSymmetry symmetry : {TSymmetry::C4, TSymmetry::D4Diagonals, TSymmetry::D8}) {
        auto board = BoardWith({{1, 1}});
        const auto original = std::make_unique<TBoardState>(*board);
        EXPECT_EQ(FillRandom(*board, {0, 0, 6, 7}, {50, symmetry, 1}), TEditRefusal::NeedsSquare);
        EXPECT_TRUE(SameState(*board, *original));
    }
}

TEST(FillRandom, TheSameSeedMakesTheSameFill) {
    auto a = BoardWith({});
    auto b = BoardWith({});
    FillRandom(*a, kWholeBoard, {30, TSymmetry::D4Mirrors, 99});
    FillRandom(*b, kWholeBoard, {30, TSymmetry::D4Mirrors, 99});
    EXPECT_EQ(a->cells, b->cells);
    FillRandom(*b, kWholeBoard, {30, TSymmetry::D4Mirrors, 100});
    EXPECT_NE(a->cells, b->cells);
}

TEST(FillRandom, DensityLiesWithinBinomialBounds) {
    // Five standard deviations of the count either side of the mean.
    for (const std::int32_t percent : {1, 10, 50, 90, 100}) {
        for (const std::uint64_t seed : {1U, 2U, 3U}) {
            for (const TSymmetry symmetry : {TSymmetry::None, TSymmetry::D8}) {
                auto board = BoardWith({});
                FillRandom(*board, kWholeBoard, {percent, symmetry, seed});
                const double p = percent / 100.0;
                // Under D8 each drawn value sets up to 8 cells.
                const double group = symmetry == TSymmetry::None ? 1.0 : 8.0;
                const double draws = kCellCount / group;
                const double mean = kCellCount * p;
                const double spread = 5.0 * group * std::sqrt(draws * p * (1 - p));
                EXPECT_NEAR(board->population, mean, spread + 0.5) << percent << "% seed " << seed;
            }
        }
    }
}

} // namespace
