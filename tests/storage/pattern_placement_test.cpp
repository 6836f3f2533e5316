// SPDX-License-Identifier: GPL-3.0-or-later
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <fstream>
#include <iterator>
#include <memory>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

#include "engine/board_state.h"
#include "storage/pattern_placement.h"
#include "storage/pattern_reader.h"
#include "storage/pattern_rule.h"

namespace {

// Checks where a parsed pattern lands on the 96 x 96 board and what placing or stamping it does to
// the board's state. Text goes through Read into a TPattern; PatternPlacement turns that into a
// left and top cell, which the tables compare with expected corners. The PlacePattern tests go on
// to the cells themselves, once against coordinates recorded from Golly and once on a board filled
// with stale values. StampPattern is handed its corner directly and must merge into the cells
// already there, leaving generation and rules alone.
TPattern Read(const std::string& text) {
    auto pattern = ReadPattern(text);
    EXPECT_TRUE(pattern) << text;
    // EXPECT_TRUE lets the test run on after a refusal, so an empty pattern stands in for the
    // value that is not there to dereference.
    return pattern ? *pattern : TPattern{};
}

// Pairs a text with the board cell expected for the top left corner of its box. The name goes into
// the failure message, since the rows share one loop.
struct PlacementCase {
    const char* name;
    std::string text;
    std::int32_t left;
    std::int32_t top;
};

void ExpectPlacements(const std::vector<PlacementCase>& cases) {
    for (const PlacementCase& c : cases) {
        const TPlacement at = PatternPlacement(Read(c.text));
        EXPECT_EQ(at.left, c.left) << c.name;
        EXPECT_EQ(at.top, c.top) << c.name;
    }
}

// Centring is (96 - size) / 2 rounded down on each axis: a side of 3 gives 46, a side of 10 gives
// 43. Pos counts only if the box also ends on the board: 93 + 3 = 96 fits, 94 + 3 = 97 does not.
// One bad axis discards both, so Pos=94,0 yields 46, 46.
TEST(PatternPlacement, CentresTheBoxUnlessThePositionHoldsItWhole) {
    const std::vector<PlacementCase> cases = {
        {"odd box rounds down", "x = 3, y = 3\nbo$2bo$3o!", 46, 46},
        {"even box", "x = 4, y = 2\n4o!", 46, 47},
        {"the declared box counts, not the cells", "x = 10, y = 6\no!", 43, 45},
        {"plaintext rows and longest row", "!x\nO\n...O\n", 46, 47},
        {"the whole board", "x = 96, y = 96\no!", 0, 0},
        {"an empty box", "x = 0, y = 0\n!", 48, 48},
        {"a position that holds the box", "#CXRLE Pos=0,93\nx = 3, y = 3\nbo$2bo$3o!", 0, 93},
        {"a position at the far corner", "#CXRLE Pos=93,93 Gen=5\nx = 3, y = 3\n3o!", 93, 93},
        {"one column too far right", "#CXRLE Pos=94,0\nx = 3, y = 3\n3o!", 46, 46},
        {"one row too far down", "#CXRLE Pos=0,94\nx = 3, y = 3\n3o!", 46, 46},
        {"left of the board", "#CXRLE Pos=-1,10\nx = 3, y = 3\n3o!", 46, 46},
        {"Golly's far coordinates", "#CXRLE Pos=0,-1377\nx = 3, y = 3\n3o!", 46, 46},
        {"beyond any number", "#CXRLE Pos=99999999999999999999,0\nx = 3, y = 3\n3o!", 46, 46},
    };
    ExpectPlacements(cases);
}

// With P96,96 in the rule, Pos counts from cell (48, 48): -48 becomes 0, and 45 becomes 93, the
// last start for a side of 3. Without a usable Pos the corner is 48 - size / 2 in whole numbers,
// so a side of 3 gives 47, one more than plain centring, while even sides agree.
TEST(PatternPlacement, OnGollysBoundedGridCountsFromItsCentre) {
    const std::vector<PlacementCase> cases = {
        {"odd box: Golly rounds towards its centre", "x = 3, y = 3, rule = B3/S23:P96,96\n3o!", 47, 47},
        {"even box", "x = 4, y = 2, rule = B3/S23:p96,96\n4o!", 46, 47},
        {"the whole board", "x = 96, y = 96, rule = B3/S23:P96,96\no!", 0, 0},
        {"an empty box", "x = 0, y = 0, rule = B3/S23:P96,96\n!", 48, 48},
        {"Pos at the near corner", "#CXRLE Pos=-48,-48\nx = 3, y = 3, rule = B3/S23:P96,96\n3o!", 0, 0},
        {"Pos at the far corner", "#CXRLE Pos=45,45\nx = 3, y = 3, rule = B3/S23:P96,96\n3o!", 93, 93},
        {"the rule line of XLife names it too", "#CXRLE Pos=0,0\n#r 23/3:P96,96\nx = 1, y = 1\no!", 48, 48},
        // Past the grid's edge Golly's cells would lie outside the board: centred instead.
        {"one column past the edge", "#CXRLE Pos=46,0\nx = 3, y = 3, rule = B3/S23:P96,96\n3o!", 47, 47},
        {"one row before the edge", "#CXRLE Pos=0,-49\nx = 3, y = 3, rule = B3/S23:P96,96\n3o!", 47, 47},
        {"beyond any number",
         "#CXRLE Pos=99999999999999999999,-99999999999999999999\nx = 3, y = 3, "
         "rule = B3/S23:P96,96\n3o!",
         47, 47},
        // Another topology is refused by the rule; without one Pos is a board cell.
        {"no topology: board cells", "#CXRLE Pos=-48,-48\nx = 3, y = 3, rule = B3/S23\n3o!", 46, 46},
    };
    ExpectPlacements(cases);
}

// The live cells bgolly places on its bounded 96 x 96 grid, recorded by
// golly/regenerate.py, against the board's: Golly's (-48, -48) is cell (0, 0).
TEST(PlacePattern, PutsTheCellsWhereGollyPutsThem) {
    using Cells = std::vector<std::pair<std::int32_t, std::int32_t>>;
    const std::string folder = GOLLY_PLACEMENTS;
    std::ifstream table(folder + "/placements.txt");
    ASSERT_TRUE(table);
    std::vector<std::string> names;
    for (std::string line; std::getline(table, line);) {
        if (line.empty() || line.front() == '#') continue;
        std::istringstream items(line);
        std::string name;
        items >> name;
        // Compared with the full list after the loop; a table without records would otherwise pass
        // with no pattern checked.
        names.push_back(name);
        Cells golly;
        for (std::string cell; items >> cell;) {
            // stoi stops at the comma, so the whole item gives x and the part behind the comma
            // gives y: "-3,5" becomes -3 and 5.
            golly.emplace_back(std::stoi(cell), std::stoi(cell.substr(cell.find(',') + 1)));
        }

        std::ifstream file(folder + "/" + name + ".rle");
        // Stream buffer iterators keep blanks and line ends, which the pattern's line-based text
        // needs and >> would skip.
        const TPattern pattern = Read(std::string(std::istreambuf_iterator<char>(file), {}));
        const auto rules = PatternRule(pattern);
        ASSERT_TRUE(rules) << name;
        auto board = std::make_unique<TBoardState>();
        PlacePattern(pattern, *rules, *board);
        Cells ours;
        for (std::int32_t x = 0; x < kBoardSide; ++x) {
            for (std::int32_t y = 0; y < kBoardSide; ++y) {
                // With x in the outer loop the pairs come out in std::pair order, x before y, so
                // only Golly's list needs sorting. Subtracting 48 turns board cells into Golly's
                // coordinates.
                if (board->cells[CellIndex(x, y)] == cellAlive) ours.emplace_back(x - 48, y - 48);
            }
        }
        std::sort(golly.begin(), golly.end());
        EXPECT_EQ(ours, golly) << name;
    }
    // Odd and even sizes, with and without Pos, with and without :P96,96.
    EXPECT_EQ(names,
              (std::vector<std::string>{"odd-centred", "even-centred", "declared-box-centred", "odd-wide-centred",
                                        "whole-board-centred", "odd-in-the-corner", "even-in-the-far-corner",
                                        "odd-inside", "odd-on-the-board", "even-on-the-board"}));
}

TEST(PlacePattern, MakesANewGameOfThePattern) {
    auto board = std::make_unique<TBoardState>();
    board->cells.fill(2); // whatever was there goes
    board->prevCells.fill(1);
    // Matches neither the old cells nor the pattern, so a count that is not set anew shows up
    // below.
    board->population = 77;
    board->generation = 1234;

    const TRuleTable rules = {1, 1, 1, 0, 2, 2, 2, 2, 2};
    PlacePattern(Read("#CXRLE Pos=10,20 Gen=42\nx = 3, y = 2\n3o$o!"), rules, *board);

    std::int32_t live = 0;
    for (std::int32_t x = 0; x < kBoardSide; ++x) {
        for (std::int32_t y = 0; y < kBoardSide; ++y) {
            const std::int32_t value = board->cells[CellIndex(x, y)];
            // Pos puts the box at (10, 20): 3o fills x 10 to 12 of row 20, and o after $ starts
            // row 21 at x 10, four live cells in all.
            const bool expected = (y == 20 && x >= 10 && x <= 12) || (y == 21 && x == 10);
            EXPECT_EQ(value, expected ? 1 : 0) << x << "," << y;
            EXPECT_EQ(board->prevCells[CellIndex(x, y)], 0);
            live += value;
        }
    }
    EXPECT_EQ(live, 4);
    EXPECT_EQ(board->population, 4);
    EXPECT_EQ(board->generation, 42);
    EXPECT_EQ(board->rules, rules);
}

TEST(StampPattern, SetsOnlyTheLiveCellsThatLandOnTheBoard) {
    auto board = std::make_unique<TBoardState>();
    board->cells[CellIndex(0, 0)] = 1;   // far away: untouched
    board->cells[CellIndex(95, 94)] = 2; // under a dead cell of the glider: untouched
    board->cells[CellIndex(94, 95)] = 2; // under a live one: alive from now on
    board->generation = 9;
    board->rules = kDefaultRules;
    // Counts the live cell at (0, 0) alone; cells holding 2 are not alive.
    board->population = 1;

    // The glider's right column falls off the board.
    StampPattern(Read("x = 3, y = 3\nbo$2bo$3o!"), 94, 93, *board);
    // With its corner at (94, 93) the glider has live cells at (95, 93), (96, 94), (94, 95), (95,
    // 95) and (96, 95). The two at x 96 are dropped and three land, so the population goes from 1
    // to 4.
    EXPECT_EQ(board->cells[CellIndex(95, 93)], 1);
    EXPECT_EQ(board->cells[CellIndex(95, 94)], 2);
    EXPECT_EQ(board->cells[CellIndex(94, 95)], 1);
    EXPECT_EQ(board->cells[CellIndex(95, 95)], 1);
    EXPECT_EQ(board->cells[CellIndex(94, 93)], 0);
    EXPECT_EQ(board->cells[CellIndex(0, 0)], 1);
    EXPECT_EQ(board->population, 4);
    EXPECT_EQ(board->generation, 9);
    EXPECT_EQ(board->rules, kDefaultRules);

    // Wholly off the board: nothing changes, however far.
    StampPattern(Read("x = 3, y = 3\nbo$2bo$3o!"), -3, 0, *board);
    // The glider's live columns 1 and 2 added to INT32_MAX do not fit 32 bits, so this case
    // demands that the bounds check does not rest on a wrapped sum.
    StampPattern(Read("x = 3, y = 3\nbo$2bo$3o!"), INT32_MAX, INT32_MIN, *board);
    EXPECT_EQ(board->population, 4);
}

} // namespace
