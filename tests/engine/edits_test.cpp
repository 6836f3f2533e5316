// SPDX-License-Identifier: GPL-3.0-or-later
#include <gtest/gtest.h>

#include <algorithm>
#include <climits>
#include <cstdint>
#include <memory>
#include <ostream>
#include <random>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "engine/board_state.h"
#include "engine/edits.h"
#include "board_compare.h"
#include "board_patterns.h"
#include "runtime/random.h"

namespace {

using Cell = std::pair<std::int32_t, std::int32_t>; // (x, y)

// A board whose every field holds something recognisable; cells are drawn from
// `values`.
std::unique_ptr<TBoardState> BusyBoard(std::uint32_t seed, const std::vector<std::int32_t>& values) {
    std::mt19937 rng(seed);
    std::uniform_int_distribution<std::size_t> pick(0, values.size() - 1);
    auto board = EmptyBoard();
    for (auto& cell : board->cells) cell = values[pick(rng)];
    for (auto& cell : board->prevCells) cell = values[pick(rng)] + 10;
    board->generation = 4321;
    board->population = 55;
    board->rules = {0, 1, 2, -1, 5, INT32_MIN, INT32_MAX, 2, 1};
    return board;
}

// ---------------------------------------------------------------- ToggleCell

TEST(ToggleCell, TwiceRestoresCellAndPopulation) {
    const Cell cells[] = {{0, 0}, {95, 0}, {0, 95}, {95, 95}, {47, 13}};
    for (const auto& [x, y] : cells) {
        SCOPED_TRACE("cell (" + std::to_string(x) + ", " + std::to_string(y) + ")");
        auto board = BusyBoard(7, {0, 1, 2});
        board->cells[CellIndex(x, y)] = 0;
        const TBoardState original = *board;

        EXPECT_EQ(ToggleCell(*board, x, y), 1);
        TBoardState expected = original;
        expected.cells[CellIndex(x, y)] = 1;
        expected.population += 1;
        EXPECT_TRUE(SameRecord(*board, expected));

        EXPECT_EQ(ToggleCell(*board, x, y), 0);
        EXPECT_TRUE(SameRecord(*board, original));
    }
}

// Any non-zero value is cleared, but only the value 1 was alive and counted.
TEST(ToggleCell, AnyNonZeroValueIsClearedAndOnlyALiveCellLeavesTheCount) {
    for (const std::int32_t value : {1, 2, -1, 7, INT32_MIN, INT32_MAX}) {
        SCOPED_TRACE("value " + std::to_string(value));
        auto board = BusyBoard(8, {0, 1, 2});
        board->cells[CellIndex(30, 60)] = value;
        TBoardState expected = *board;
        expected.cells[CellIndex(30, 60)] = 0;
        expected.population -= value == 1 ? 1 : 0;

        EXPECT_EQ(ToggleCell(*board, 30, 60), 0);
        EXPECT_TRUE(SameRecord(*board, expected));
    }
}

// A board from a file may carry any count until a repaint recounts it; the
// edits wrap it rather than overflow (which the sanitizer build would catch).
TEST(Edits, PopulationAtEitherEndOfTheRangeWraps) {
    auto board = EmptyBoard();
    board->population = INT32_MAX;
    EXPECT_EQ(ToggleCell(*board, 5, 5), 1);
    EXPECT_EQ(board->population, INT32_MIN);
    EXPECT_EQ(ToggleCell(*board, 5, 5), 0);
    EXPECT_EQ(board->population, INT32_MAX);

    board->population = INT32_MAX;
    TRandom random(3);
    std::int32_t placed = 0;
    ScatterRandom(*board, random, [&](std::int32_t, std::int32_t) { ++placed; });
    ASSERT_GT(placed, 0);
    EXPECT_EQ(board->population, INT32_MIN + placed - 1);
}

// ---------------------------------------------------------------- ClearBoard

TEST(ClearBoard, EmptiesCellsAndCountersButKeepsRulesAndPrevCells) {
    auto board = BusyBoard(9, {0, 1, 2, -1});
    TBoardState expected = *board;
    expected.cells.fill(0);
    expected.generation = 0;
    expected.population = 0;

    ClearBoard(*board);
    EXPECT_TRUE(SameRecord(*board, expected));
}

// ---------------------------------------------------------------- InvertCells

// Each cell as a toggle would leave it, whatever value it held; the count
// follows, and nothing else changes.
TEST(InvertCells, FlipsEveryCellAsAToggleDoesAndRecountsTheLiving) {
    auto board = BusyBoard(11, {0, 1, 2, -1});
    TBoardState expected = *board;
    std::int32_t alive = 0;
    for (std::int32_t& cell : expected.cells) {
        cell = cell == 0 ? 1 : 0;
        alive += cell;
    }
    expected.population = alive;

    InvertCells(*board);
    EXPECT_TRUE(SameRecord(*board, expected));
    InvertCells(*board); // a plain board of 0 and 1 comes back whole
    for (std::int32_t& cell : expected.cells) cell = 1 - cell;
    expected.population = kCellCount - alive;
    EXPECT_TRUE(SameRecord(*board, expected));
}

// ------------------------------------------------------------- ScatterRandom

// What a scatter must do, worked out with a second generator of the same seed:
// the number of attempts 10..20 first, then x and y of each attempt; an attempt
// on any non-zero cell does nothing and is not repeated.
std::vector<Cell> PredictScatter(std::uint64_t seed, TBoardState& expected) {
    TRandom oracle(seed);
    std::vector<Cell> placed;
    const std::int32_t attempts = 10 + oracle.R(11);
    for (std::int32_t i = 0; i < attempts; ++i) {
        const std::int32_t x = oracle.R(96);
        const std::int32_t y = oracle.R(96);
        if (expected.cells[CellIndex(x, y)] == 0) {
            expected.cells[CellIndex(x, y)] = 1;
            expected.population += 1;
            placed.push_back({x, y});
        }
    }
    return placed;
}

struct ScatterBoard {
    const char* name;
    std::vector<std::int32_t> values; // cells drawn from these
};

// Names the case in test listings instead of dumping its bytes.
void PrintTo(const ScatterBoard& c, std::ostream* os) { *os << c.name; }

class ScatterRandomOn : public ::testing::TestWithParam<ScatterBoard> {};

TEST_P(ScatterRandomOn, PlacesExactlyWhereTheDrawsSayAndNotifiesEachAtOnce) {
    for (std::uint64_t seed = 1; seed <= 60; ++seed) {
        SCOPED_TRACE("seed " + std::to_string(seed));
        auto board = BusyBoard(static_cast<std::uint32_t>(seed), GetParam().values);
        TBoardState expected = *board;
        const std::vector<Cell> predicted = PredictScatter(seed, expected);

        std::vector<Cell> notified;
        const std::int32_t startPopulation = board->population;
        TRandom random(seed);
        ScatterRandom(*board, random, [&](std::int32_t x, std::int32_t y) {
            // The cell is set and counted before the view hears about it.
            ASSERT_TRUE(IsOnBoard(x, y)) << "notified (" << x << ", " << y << ")";
            EXPECT_EQ(board->cells[CellIndex(x, y)], 1) << "at (" << x << ", " << y << ")";
            notified.push_back({x, y});
            EXPECT_EQ(board->population, startPopulation + static_cast<std::int32_t>(notified.size()));
        });

        EXPECT_EQ(notified, predicted);
        EXPECT_TRUE(SameRecord(*board, expected));
    }
}

INSTANTIATE_TEST_SUITE_P(Boards, ScatterRandomOn,
                         ::testing::Values(ScatterBoard{"Empty", {0}},
                                           // Mostly occupied, by live cells and by values a file may bring.
                                           ScatterBoard{"Crowded", {0, 1, 1, 2, 2, -1, 7}},
                                           ScatterBoard{"FullOfLife", {1}}, ScatterBoard{"FullOfTwos", {2}}),
                         [](const ::testing::TestParamInfo<ScatterBoard>& info) {
                             return std::string(info.param.name);
                         });

TEST(ScatterRandom, EmptyBoardGetsTenToTwentyCells) {
    std::set<std::size_t> counts;
    for (std::uint64_t seed = 100; seed < 400; ++seed) {
        auto board = EmptyBoard();
        board->generation = 9;
        std::set<Cell> placed;
        TRandom random(seed);
        ScatterRandom(*board, random, [&](std::int32_t x, std::int32_t y) { placed.insert({x, y}); });
        ASSERT_GE(placed.size(), 1u);
        ASSERT_LE(placed.size(), 20u);
        ASSERT_EQ(board->population, static_cast<std::int32_t>(placed.size()));
        ASSERT_EQ(board->generation, 9);
        counts.insert(placed.size());
    }
    // Collisions on an empty board are rare, so both ends of 10..20 turn up.
    EXPECT_TRUE(counts.count(10)) << "no scatter placed 10 cells";
    EXPECT_TRUE(counts.count(20)) << "no scatter placed 20 cells";
    EXPECT_GE(*counts.begin(), 7u);
}

// ---------------------------------------------------------------- ShiftBoard

struct ShiftCase {
    const char* name;
    TShiftDirection direction;
    std::int32_t dx, dy; // where the content moves
};

void PrintTo(const ShiftCase& c, std::ostream* os) { *os << c.name; }

class ShiftBoardTo : public ::testing::TestWithParam<ShiftCase> {};

TEST_P(ShiftBoardTo, MovesEveryCellOnePlace) {
    const ShiftCase& c = GetParam();
    // No zeros, so an emptied edge cannot look right by accident; 2 and -1 move
    // like any other value.
    auto board = BusyBoard(11, {1, 2, -1, 3});
    TBoardState expected = *board;
    for (std::int32_t x = 0; x < 96; ++x) {
        for (std::int32_t y = 0; y < 96; ++y) {
            const std::int32_t fromX = x - c.dx, fromY = y - c.dy;
            expected.cells[CellIndex(x, y)] = IsOnBoard(fromX, fromY) ? board->cells[CellIndex(fromX, fromY)] : 0;
        }
    }
    TCellGrid scratch;
    scratch.fill(99); // whatever an earlier shift left there

    ShiftBoard(*board, scratch, c.direction, TTopology::Wall);
    EXPECT_TRUE(SameRecord(*board, expected));
}

// On the torus nothing is lost: the edge that leaves comes in at the opposite one.
TEST_P(ShiftBoardTo, RollsEveryCellOnePlaceOnTheTorus) {
    const ShiftCase& c = GetParam();
    auto board = BusyBoard(13, {0, 1, 2, -1});
    TBoardState expected = *board;
    for (std::int32_t x = 0; x < 96; ++x) {
        for (std::int32_t y = 0; y < 96; ++y) {
            expected.cells[CellIndex(x, y)] = board->cells[CellIndex((x - c.dx + 96) % 96, (y - c.dy + 96) % 96)];
        }
    }
    TCellGrid scratch;
    scratch.fill(99);

    ShiftBoard(*board, scratch, c.direction, TTopology::Torus);
    EXPECT_TRUE(SameRecord(*board, expected));
}

INSTANTIATE_TEST_SUITE_P(Directions, ShiftBoardTo,
                         ::testing::Values(ShiftCase{"Up", TShiftDirection::Up, 0, -1},
                                           ShiftCase{"Right", TShiftDirection::Right, 1, 0},
                                           ShiftCase{"Down", TShiftDirection::Down, 0, 1},
                                           ShiftCase{"Left", TShiftDirection::Left, -1, 0}),
                         [](const ::testing::TestParamInfo<ShiftCase>& info) { return std::string(info.param.name); });

TEST(ShiftBoard, ThereAndBackEmptiesOnlyTheEdgeThatLeftFirst) {
    struct Case {
        const char* name;
        TShiftDirection there, back;
        bool emptiedIsColumn;
        std::int32_t emptied;
    };
    const Case cases[] = {
        {"up then down", TShiftDirection::Up, TShiftDirection::Down, false, 0},
        {"down then up", TShiftDirection::Down, TShiftDirection::Up, false, 95},
        {"right then left", TShiftDirection::Right, TShiftDirection::Left, true, 95},
        {"left then right", TShiftDirection::Left, TShiftDirection::Right, true, 0},
    };
    TCellGrid scratch;
    scratch.fill(-5);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        auto board = BusyBoard(12, {0, 1, 2});
        TBoardState expected = *board;
        for (std::int32_t i = 0; i < 96; ++i) {
            expected.cells[c.emptiedIsColumn ? CellIndex(c.emptied, i) : CellIndex(i, c.emptied)] = 0;
        }
        ShiftBoard(*board, scratch, c.there, TTopology::Wall);
        ShiftBoard(*board, scratch, c.back, TTopology::Wall);
        EXPECT_TRUE(SameRecord(*board, expected));
    }
}

// ------------------------------------------------------------------- TRandom

TEST(TRandom, StaysInRangeAndReachesEveryValue) {
    TRandom random(2024);
    for (const std::int32_t n : {1, 2, 3, 11, 96}) {
        std::vector<int> hits(static_cast<std::size_t>(n), 0);
        const int draws = 1000 * n;
        for (int i = 0; i < draws; ++i) {
            const std::int32_t r = random.R(n);
            ASSERT_GE(r, 0) << "R(" << n << ")";
            ASSERT_LT(r, n) << "R(" << n << ")";
            ++hits[static_cast<std::size_t>(r)];
        }
        // Roughly even: each value about 1000 times.
        for (std::int32_t v = 0; v < n; ++v) {
            EXPECT_GT(hits[static_cast<std::size_t>(v)], 800) << "R(" << n << ") gave " << v;
            EXPECT_LT(hits[static_cast<std::size_t>(v)], 1200) << "R(" << n << ") gave " << v;
        }
    }
    for (int i = 0; i < 1000; ++i) {
        const std::int32_t r = random.R(INT32_MAX);
        ASSERT_GE(r, 0);
        ASSERT_LT(r, INT32_MAX);
    }
}

TEST(TRandom, SameSeedSameSequence) {
    TRandom a(77), b(77), other(78);
    bool differs = false;
    for (int i = 0; i < 1000; ++i) {
        const std::int32_t n = 1 + i % 200;
        const std::int32_t ra = a.R(n);
        ASSERT_EQ(ra, b.R(n)) << "draw " << i;
        differs |= ra != other.R(n);
    }
    EXPECT_TRUE(differs) << "seeds 77 and 78 gave the same sequence";
}

} // namespace
