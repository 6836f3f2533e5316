// SPDX-License-Identifier: GPL-3.0-or-later
#include <gtest/gtest.h>

#include <cstdint>
#include <memory>
#include <random>
#include <sstream>
#include <string>
#include <vector>

#include "engine/board_state.h"
#include "engine/live_cells.h"
#include "storage/pattern_placement.h"
#include "storage/pattern_plaintext_reader.h"
#include "storage/pattern_plaintext_writer.h"
#include "storage/pattern_rle_reader.h"
#include "storage/pattern_rle_writer.h"
#include "storage/pattern_rule.h"

namespace {

using Board = std::unique_ptr<TBoardState>;

// Checks the RLE and plaintext writers against exact expected text for small boards, and by
// sending boards through writer and reader and comparing the result. The round trips take their
// boards from VariedBoards and go through ReadBack, which parses the text, derives the rule and
// places the pattern on a fresh board. RLE has to bring back cells, generation and rule table
// unchanged, while plaintext is held only to the shape, which comes back centred.
Board EmptyBoard() {
    auto board = std::make_unique<TBoardState>();
    board->rules = kDefaultRules;
    return board;
}

// Boards of every kind a round trip must survive: empty, full, single cells
// in the corners, sparse and dense soups, odd rules and generations.
std::vector<Board> VariedBoards() {
    std::vector<Board> boards;
    boards.push_back(EmptyBoard());

    auto full = EmptyBoard();
    full->cells.fill(1);
    full->generation = -5;
    boards.push_back(std::move(full));

    auto corners = EmptyBoard();
    for (const auto& [x, y] : {std::pair{0, 0}, {95, 0}, {0, 95}, {95, 95}}) corners->cells[CellIndex(x, y)] = 1;
    corners->generation = INT32_MAX;
    corners->rules = {0, 1, 2, 0, 1, 2, 0, 1, 2};
    boards.push_back(std::move(corners));

    // The fixed seed repeats the same soups on each run. Cells, codes and generation draw from
    // this one engine in turn, so adding or reordering a draw changes the boards after it.
    std::mt19937 random(8);
    for (const double density : {0.02, 0.3, 0.5, 0.97}) {
        auto soup = EmptyBoard();
        std::bernoulli_distribution alive(density);
        for (std::int32_t& cell : soup->cells) cell = alive(random) ? 1 : 0;
        for (std::int32_t& code : soup->rules) code = static_cast<std::int32_t>(random() % 3);
        // The cast turns the upper half of the engine's 32-bit range into negative numbers, so
        // generations of either sign can occur.
        soup->generation = static_cast<std::int32_t>(random());
        boards.push_back(std::move(soup));
    }
    return boards;
}

// Uses EXPECT because ASSERT cannot return from a function with a result. If parsing fails, the
// fresh board comes back unplaced, and the caller's comparisons go on without touching an empty
// pattern.
Board ReadBack(const std::string& text, bool rle) {
    const auto pattern = rle ? ReadRlePattern(text) : ReadPlaintextPattern(text);
    EXPECT_TRUE(pattern) << text;
    auto board = std::make_unique<TBoardState>();
    if (pattern) {
        const auto rules = PatternRule(*pattern);
        EXPECT_TRUE(rules);
        PlacePattern(*pattern, rules ? *rules : kDefaultRules, *board);
    }
    return board;
}

std::vector<std::string> Lines(const std::string& text) {
    std::vector<std::string> lines;
    std::istringstream in(text);
    for (std::string line; std::getline(in, line);) lines.push_back(line);
    return lines;
}

TEST(WriteRlePattern, WritesPositionGenerationBoxAndRule) {
    auto board = EmptyBoard();
    // The box of these cells starts at column 10, row 20. Less 48, half the board's side, that
    // gives the Pos of -38,-28 expected below.
    for (const auto& [x, y] : {std::pair{11, 20}, {12, 21}, {10, 22}, {11, 22}, {12, 22}})
        board->cells[CellIndex(x, y)] = 1;
    board->generation = 3;
    // Pos in the frame of Golly's bounded grid, which counts from its centre.
    EXPECT_EQ(WriteRlePattern(*board, TTopology::Wall),
              "#CXRLE Pos=-38,-28 Gen=3\nx = 3, y = 3, rule = B3/S23:P96,96\nbo$2bo$3o!\n");
    // What earlier versions wrote, in board cells under a bare rule, still reads back the same.
    const Board earlier = ReadBack("#CXRLE Pos=10,20 Gen=3\nx = 3, y = 3, rule = B3/S23\nbo$2bo$3o!\n", true);
    EXPECT_EQ(earlier->cells, board->cells);
    EXPECT_EQ(earlier->generation, 3);

    // Empty rows between live ones merge into one run; dead cells ending a row are left out.
    auto gaps = EmptyBoard();
    gaps->cells[CellIndex(0, 0)] = 1;
    gaps->cells[CellIndex(5, 4)] = 1;
    // A code stands for one neighbour count, from 0 up: 0 is listed under both B and S, 1 under S
    // only, 2 under neither. Here count 1 has code 0 and count 2 has code 1, hence B1/S12.
    gaps->rules = {2, 0, 1, 2, 2, 2, 2, 2, 2};
    EXPECT_EQ(WriteRlePattern(*gaps, TTopology::Wall),
              "#CXRLE Pos=-48,-48 Gen=0\nx = 6, y = 5, rule = B1/S12:P96,96\no4$5bo!\n");

    EXPECT_EQ(WriteRlePattern(*EmptyBoard(), TTopology::Wall), "#CXRLE Gen=0\nx = 0, y = 0, rule = B3/S23:P96,96\n!\n");
    // On the torus only the suffix differs: Golly counts its cells from the centre too.
    EXPECT_EQ(WriteRlePattern(*gaps, TTopology::Torus),
              "#CXRLE Pos=-48,-48 Gen=0\nx = 6, y = 5, rule = B1/S12:T96,96\no4$5bo!\n");
}

TEST(WriteRlePattern, RoundTripsLiveCellsGenerationAndRuleTableInShortLines) {
    for (const Board& board : VariedBoards()) {
        const std::string text = WriteRlePattern(*board, TTopology::Wall);
        for (const std::string& line : Lines(text)) EXPECT_LE(line.size(), kRleLineLimit) << line;
        const Board back = ReadBack(text, true);
        EXPECT_EQ(back->cells, board->cells);
        EXPECT_EQ(back->generation, board->generation);
        EXPECT_EQ(back->rules, board->rules);
        // VariedBoards never sets population, so the expected number is counted from the cells.
        EXPECT_EQ(back->population, CountLive(board->cells));
        // What we write, we write again the same way.
        EXPECT_EQ(WriteRlePattern(*back, TTopology::Wall), text);
    }
}

TEST(WritePlaintextPattern, RoundTripsTheShapeCentred) {
    for (const Board& board : VariedBoards()) {
        const std::string text = WritePlaintextPattern(*board);
        const Board back = ReadBack(text, false);
        const TLiveBounds before = LiveBounds(board->cells);
        const TLiveBounds after = LiveBounds(back->cells);
        ASSERT_EQ(after.empty, before.empty);
        EXPECT_EQ(after.width, before.width);
        EXPECT_EQ(after.height, before.height);
        // An empty board has no box whose place or cells could be compared.
        if (before.empty) continue;
        // The division rounds down, so an odd remainder goes to the right: a shape 3 wide starts
        // at column 46 and leaves 47 free after it. Rows work the same way.
        EXPECT_EQ(after.left, (96 - before.width) / 2);
        EXPECT_EQ(after.top, (96 - before.height) / 2);
        for (std::int32_t x = 0; x < before.width; ++x)
            for (std::int32_t y = 0; y < before.height; ++y)
                ASSERT_EQ(back->cells[CellIndex(after.left + x, after.top + y)],
                          board->cells[CellIndex(before.left + x, before.top + y)]);
    }
    EXPECT_EQ(WritePlaintextPattern(*EmptyBoard()), ".\n");
}

TEST(WritePatterns, ValuesOtherThanOneAreDeadAndOddCodesAreTheDeathTheyActAs) {
    auto board = EmptyBoard();
    board->cells[CellIndex(3, 3)] = 1;
    board->cells[CellIndex(4, 3)] = 2;
    board->cells[CellIndex(5, 3)] = -1;
    board->cells[CellIndex(6, 3)] = 1;
    // Codes 7 and -1, for counts 4 and 5, must show up in neither list of the written rule, just
    // like a 2.
    board->rules = {2, 2, 1, 0, 7, -1, 2, 2, 2};
    // The 2 and the -1 lie between the two live cells, so they are written as the dead run 2b
    // within a box 4 wide.
    EXPECT_EQ(WriteRlePattern(*board, TTopology::Wall),
              "#CXRLE Pos=-45,-45 Gen=0\nx = 4, y = 1, rule = B3/S23:P96,96\no2bo!\n");
    EXPECT_EQ(WritePlaintextPattern(*board), "O..O\n");
}

} // namespace
