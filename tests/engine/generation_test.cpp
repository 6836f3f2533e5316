// SPDX-License-Identifier: GPL-3.0-or-later
#include <gtest/gtest.h>

#include <algorithm>
#include <climits>
#include <cstdint>
#include <iterator>
#include <memory>
#include <ostream>
#include <random>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "board_patterns.h"
#include "engine/board_state.h"
#include "engine/generation.h"
#include "reference_step.h"

namespace {

using Cell = std::pair<std::int32_t, std::int32_t>; // (x, y)
using CellSet = std::set<Cell>;

void Place(TBoardState& board, const CellSet& cells) {
    for (const auto& [x, y] : cells) board.cells[CellIndex(x, y)] = 1;
}

CellSet LiveCells(const TCellGrid& grid) {
    CellSet live;
    for (std::int32_t x = 0; x < 96; ++x)
        for (std::int32_t y = 0; y < 96; ++y)
            if (grid[CellIndex(x, y)] == 1) live.insert({x, y});
    return live;
}

CellSet Shifted(const CellSet& cells, std::int32_t dx, std::int32_t dy) {
    CellSet out;
    for (const auto& [x, y] : cells) out.insert({x + dx, y + dy});
    return out;
}

// Names the first cell where two grids differ, for readable failures.
::testing::AssertionResult SameGrid(const TCellGrid& actual, const TCellGrid& expected) {
    for (std::int32_t x = 0; x < 96; ++x)
        for (std::int32_t y = 0; y < 96; ++y)
            if (actual[CellIndex(x, y)] != expected[CellIndex(x, y)])
                return ::testing::AssertionFailure() << "cell (" << x << ", " << y << ") is " << actual[CellIndex(x, y)]
                                                     << ", expected " << expected[CellIndex(x, y)];
    return ::testing::AssertionSuccess();
}

TEST(StepGeneration, BlinkerOscillatesAndCountsGenerations) {
    auto board = EmptyBoard();
    board->rules = kDefaultRules;
    board->population = 12345; // the step leaves the count to the repaint
    const CellSet row = {{47, 48}, {48, 48}, {49, 48}};
    const CellSet column = {{48, 47}, {48, 48}, {48, 49}};
    Place(*board, row);

    StepGeneration(*board, board->rules, TTopology::Wall);
    EXPECT_EQ(LiveCells(board->cells), column);
    EXPECT_EQ(LiveCells(board->prevCells), row);
    EXPECT_EQ(board->generation, 1);
    EXPECT_EQ(board->population, 12345);

    StepGeneration(*board, board->rules, TTopology::Wall);
    EXPECT_EQ(LiveCells(board->cells), row);
    EXPECT_EQ(LiveCells(board->prevCells), column);
    EXPECT_EQ(board->generation, 2);
    EXPECT_EQ(board->population, 12345);
    EXPECT_EQ(board->rules, kDefaultRules);
}

// Small patterns at the edges under the default rules: one step from `before`
// gives `after`. Cells off the board count as dead and nothing wraps.
struct EdgePatternCase {
    const char* name;
    CellSet before;
    CellSet after;
};

// Names the case in test listings instead of dumping its bytes.
void PrintTo(const EdgePatternCase& c, std::ostream* os) { *os << c.name; }

class StepGenerationAtEdges : public ::testing::TestWithParam<EdgePatternCase> {};

TEST_P(StepGenerationAtEdges, OneStep) {
    const EdgePatternCase& c = GetParam();
    auto board = EmptyBoard();
    Place(*board, c.before);
    StepGeneration(*board, kDefaultRules, TTopology::Wall);
    EXPECT_EQ(LiveCells(board->cells), c.after);
    EXPECT_EQ(LiveCells(board->prevCells), c.before);
}

const CellSet kTopLeftBlock = {{0, 0}, {1, 0}, {0, 1}, {1, 1}};

INSTANTIATE_TEST_SUITE_P(
    DefaultRules, StepGenerationAtEdges,
    ::testing::Values(EdgePatternCase{"LoneTopLeftCellDies", {{0, 0}}, {}},
                      EdgePatternCase{"LoneTopRightCellDies", {{95, 0}}, {}},
                      EdgePatternCase{"LoneBottomLeftCellDies", {{0, 95}}, {}},
                      EdgePatternCase{"LoneBottomRightCellDies", {{95, 95}}, {}},
                      EdgePatternCase{"TopLeftBlockStays", kTopLeftBlock, kTopLeftBlock},
                      EdgePatternCase{"BottomRightBlockStays", Shifted(kTopLeftBlock, 94, 94),
                                      Shifted(kTopLeftBlock, 94, 94)},
                      // A blinker lying along the top edge loses its outer half.
                      EdgePatternCase{"BlinkerOnTopEdge", {{9, 0}, {10, 0}, {11, 0}}, {{10, 0}, {10, 1}}},
                      // Opposite edges are not neighbours: these would keep each
                      // other alive on a wrapped board.
                      EdgePatternCase{"NoWrapLeftRight", {{0, 40}, {0, 41}, {95, 40}, {95, 41}}, {}},
                      EdgePatternCase{"NoWrapTopBottom", {{40, 0}, {41, 0}, {40, 95}, {41, 95}}, {}}),
    [](const ::testing::TestParamInfo<EdgePatternCase>& info) { return std::string(info.param.name); });

TEST(StepGeneration, GliderCrashingIntoCornerEndsAsBlock) {
    auto board = EmptyBoard();
    // Heads right and down, one cell diagonally every four generations.
    const CellSet glider = {{1, 0}, {2, 1}, {0, 2}, {1, 2}, {2, 2}};
    Place(*board, Shifted(glider, 80, 80));
    for (int i = 0; i < 60; ++i) StepGeneration(*board, kDefaultRules, TTopology::Wall);
    const CellSet cornerBlock = Shifted(kTopLeftBlock, 94, 94);
    EXPECT_EQ(LiveCells(board->cells), cornerBlock);
    EXPECT_EQ(board->generation, 60);
    StepGeneration(*board, kDefaultRules, TTopology::Wall);
    EXPECT_EQ(LiveCells(board->cells), cornerBlock);
}

// A board filled with one value: every corner cell then has 3 neighbours on the
// board, every other edge cell 5 and every inner cell 8, all of them live only if
// the fill is 1. Each case gives the result expected for the three kinds of cell.
struct UniformCase {
    const char* name;
    std::int32_t fill;
    TRuleTable rules;
    std::int32_t corner, edge, inner;
};

void PrintTo(const UniformCase& c, std::ostream* os) { *os << c.name; }

using namespace rule_letters;

class StepGenerationUniform : public ::testing::TestWithParam<UniformCase> {};

TEST_P(StepGenerationUniform, CornerEdgeAndInnerCells) {
    const UniformCase& c = GetParam();
    auto board = EmptyBoard();
    board->cells.fill(c.fill);
    board->prevCells.fill(-99);
    board->generation = 41;
    board->population = 777;
    const TRuleTable storedRules = {K, K, K, K, K, K, K, K, K}; // not the table passed
    board->rules = storedRules;

    StepGeneration(*board, c.rules, TTopology::Wall);

    for (std::int32_t x = 0; x < 96; ++x) {
        for (std::int32_t y = 0; y < 96; ++y) {
            const bool xEdge = x == 0 || x == 95;
            const bool yEdge = y == 0 || y == 95;
            const std::int32_t expected = (xEdge && yEdge) ? c.corner : (xEdge || yEdge) ? c.edge : c.inner;
            ASSERT_EQ(board->cells[CellIndex(x, y)], expected) << "cell (" << x << ", " << y << ")";
        }
    }
    EXPECT_TRUE(
        std::all_of(board->prevCells.begin(), board->prevCells.end(), [&](std::int32_t v) { return v == c.fill; }));
    EXPECT_EQ(board->generation, 42);
    EXPECT_EQ(board->population, 777);
    EXPECT_EQ(board->rules, storedRules);
}

INSTANTIATE_TEST_SUITE_P(
    RuleTables, StepGenerationUniform,
    ::testing::Values(UniformCase{"AllKeepLeavesFullBoard", 1, {K, K, K, K, K, K, K, K, K}, 1, 1, 1},
                      UniformCase{"AllKeepLeavesEmptyBoard", 0, {K, K, K, K, K, K, K, K, K}, 0, 0, 0},
                      UniformCase{"AllKeepLeavesOddValue", -1, {K, K, K, K, K, K, K, K, K}, -1, -1, -1},
                      UniformCase{"AllBirthFillsEmptyBoard", 0, {B, B, B, B, B, B, B, B, B}, 1, 1, 1},
                      UniformCase{"AllDeathEmptiesFullBoard", 1, {D, D, D, D, D, D, D, D, D}, 0, 0, 0},
                      UniformCase{"BirthOnZeroFillsEmptyBoard", 0, {B, D, D, D, D, D, D, D, D}, 1, 1, 1},
                      UniformCase{"DefaultRulesOnFullBoardKeepCorners", 1, kDefaultRules, 1, 0, 0},
                      UniformCase{"CountSelectsEntry", 1, {B, B, B, B, K, D, B, B, D}, 1, 0, 0},
                      UniformCase{"CountSelectsEntryAgain", 1, {D, D, D, D, D, B, D, D, K}, 0, 1, 1},
                      UniformCase{"MinusOneActsAsDeath", 1, {B, B, B, -1, B, -1, B, B, -1}, 0, 0, 0},
                      UniformCase{"FiveActsAsDeath", 1, {B, B, B, 5, B, 5, B, B, 5}, 0, 0, 0},
                      UniformCase{"ExtremeCodesActAsDeath", 1, {B, B, B, INT32_MIN, B, INT32_MAX, B, B, 3}, 0, 0, 0},
                      UniformCase{"DeathOnOddCellToo", 2, {D, B, B, B, B, B, B, B, B}, 0, 0, 0},
                      // A cell holding 2 is never a live neighbour: every count stays 0.
                      UniformCase{"TwosAreNotNeighboursUnderKeep", 2, {K, B, B, B, B, B, B, B, B}, 2, 2, 2},
                      UniformCase{"TwosAreNotNeighboursUnderBirth", 2, {B, D, D, D, D, D, D, D, D}, 1, 1, 1},
                      UniformCase{"MinusOnesAreNotNeighbours", -1, {B, D, D, D, D, D, D, D, D}, 1, 1, 1}),
    [](const ::testing::TestParamInfo<UniformCase>& info) { return std::string(info.param.name); });

TEST(StepGeneration, MatchesReferenceOnRandomBoards) {
    std::mt19937 rng(20240611u);
    const std::int32_t cellValues[] = {0, 1, 1, 1, 2, -1, 7};
    const std::int32_t ruleCodes[] = {0, 0, 1, 1, 2, 2, -1, 3, 5, INT32_MIN, INT32_MAX};
    const auto pick = [&](const auto& values) {
        return values[std::uniform_int_distribution<std::size_t>(0, std::size(values) - 1)(rng)];
    };
    std::uniform_int_distribution<std::int32_t> anyInt(INT32_MIN, INT32_MAX - 100);

    auto board = EmptyBoard();
    auto model = EmptyBoard();
    for (int round = 0; round < 150; ++round) {
        // Sparse boards as well as crowded ones.
        const int density = round % 5; // chance of drawing a value other than 0: density / 4
        std::uniform_int_distribution<int> quarter(0, 3);
        for (auto& cell : board->cells) cell = quarter(rng) < density ? pick(cellValues) : 0;
        for (auto& cell : board->prevCells) cell = pick(cellValues);
        board->generation = anyInt(rng);
        board->population = anyInt(rng);
        for (auto& code : board->rules) code = pick(ruleCodes);

        TRuleTable rules;
        for (auto& code : rules) code = pick(ruleCodes);
        // The window steps its own board with its own table; the worker passes
        // another board's table.
        const bool ownTable = round % 2 == 0;
        if (ownTable) board->rules = rules;

        *model = *board;
        for (int step = 0; step < 4; ++step) {
            StepGeneration(*board, ownTable ? board->rules : rules, TTopology::Wall);
            ReferenceStep(*model, rules);
            SCOPED_TRACE("round " + std::to_string(round) + ", step " + std::to_string(step));
            ASSERT_TRUE(SameGrid(board->cells, model->cells));
            ASSERT_TRUE(SameGrid(board->prevCells, model->prevCells));
            ASSERT_EQ(board->generation, model->generation);
            ASSERT_EQ(board->population, model->population);
            ASSERT_EQ(board->rules, model->rules);
        }
    }
}

} // namespace

// A loaded file can bring any counter; the step must not overflow on it.
TEST(StepGenerationCounter, WrapsAtTheLargestValue) {
    auto board = EmptyBoard();
    board->generation = INT32_MAX;
    StepGeneration(*board, kDefaultRules, TTopology::Wall);
    EXPECT_EQ(board->generation, INT32_MIN);
}
