// SPDX-License-Identifier: GPL-3.0-or-later
// The torus step against Golly's as a peer: bgolly runs the same board on its
// 96 x 96 torus (":T96,96") and its cells must be ours, cell for cell. bgolly
// (Debian's package golly) must be installed: without it these tests fail.

#include <gtest/gtest.h>

#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <memory>
#include <random>
#include <sstream>
#include <string>
#include <vector>

#include "bgolly.h"
#include "board_compare.h"
#include "board_patterns.h"
#include "engine/board_state.h"
#include "engine/generation.h"
#include "engine/rule_notation.h"
#include "life_rle.h"
#include "temp_folder.h"

namespace {

namespace fs = std::filesystem;

// Golly's suffix for the board's torus.
constexpr const char* kGollyTorus = ":T96,96";

// A macrocell file (what HashLife writes) as the board's cells. Its nodes are
// numbered from 1 in the order they stand, 0 is empty, the last is the root.
// The root of level L (side 2^L) has its top-left cell at Golly's
// (-2^(L-1), 1 - 2^(L-1)); Golly's torus runs from -48 to 47 both ways.
class TMacrocell {
public:
    // False when the text is no macrocell file of a two-state pattern.
    bool Read(const std::string& text) {
        std::istringstream lines(text);
        std::string line;
        while (std::getline(lines, line)) {
            if (line.empty() || line[0] == '[' || line[0] == '#') continue;
            if (line[0] == '.' || line[0] == '*' || line[0] == '$') {
                nodes_.push_back({3, {}, line});
                continue;
            }
            TNode node;
            std::istringstream fields(line);
            if (!(fields >> node.level >> node.child[0] >> node.child[1] >> node.child[2] >> node.child[3])) {
                return false;
            }
            nodes_.push_back(node);
        }
        return !nodes_.empty();
    }

    // False when a live cell lies off Golly's torus.
    bool Paint(TCellGrid& cells) const {
        cells.fill(cellDead);
        const std::int32_t half = 1 << (nodes_.back().level - 1);
        return Paint(nodes_.size(), -half, 1 - half, cells);
    }

private:
    struct TNode {
        std::int32_t level = 0;
        std::size_t child[4] = {}; // nw, ne, sw, se
        std::string leaf;          // level 3: rows of '.' and '*', each ending in '$'
    };

    bool Paint(std::size_t index, std::int32_t left, std::int32_t top, TCellGrid& cells) const {
        if (index == 0) return true;
        const TNode& node = nodes_[index - 1];
        if (node.level == 3) {
            std::int32_t x = left;
            std::int32_t y = top;
            for (const char c : node.leaf) {
                if (c == '$') {
                    x = left;
                    ++y;
                    continue;
                }
                if (c == '*') {
                    if (!IsOnBoard(x + kBoardSide / 2, y + kBoardSide / 2)) return false;
                    cells[CellIndex(x + kBoardSide / 2, y + kBoardSide / 2)] = cellAlive;
                }
                ++x;
            }
            return true;
        }
        const std::int32_t half = 1 << (node.level - 1);
        bool inside = true;
        for (std::int32_t quarter = 0; quarter < 4; ++quarter) {
            inside = Paint(node.child[quarter], left + quarter % 2 * half, top + quarter / 2 * half, cells) && inside;
        }
        return inside;
    }

    std::vector<TNode> nodes_;
};

// Scratch files, removed at the end.
class GollyTorus : public ::testing::Test {
protected:
    void SetUp() override { ASSERT_FALSE(folder_.empty()); }

    // `start` after `generations` steps of bgolly's torus.
    ::testing::AssertionResult GollyRun(const TBoardState& start, const std::string& rule, int generations,
                                        TCellGrid& cells) {
        const fs::path pattern = folder_ / "start.rle";
        const fs::path result = folder_ / "result.mc";
        std::ofstream(pattern) << CellsToRle(start.cells, rule + kGollyTorus);
        fs::remove(result);
        if (!RunBgolly(pattern, generations, &result, "HashLife")) {
            return ::testing::AssertionFailure() << "bgolly (Debian's package golly) is missing or failed";
        }
        std::stringstream text;
        text << std::ifstream(result).rdbuf();
        TMacrocell macrocell;
        if (!macrocell.Read(text.str())) return ::testing::AssertionFailure() << "unreadable result:\n" << text.str();
        if (!macrocell.Paint(cells)) return ::testing::AssertionFailure() << "cells off the torus:\n" << text.str();
        return ::testing::AssertionSuccess();
    }

    TempFolder scratch_{"golly-torus"};
    fs::path folder_ = scratch_.Path();
};

// Rules in B/S notation, each birth count surviving as on our board.
struct TPeerCase {
    std::string name;
    std::string rule;
    std::function<void(TBoardState&, std::mt19937&)> fill;
    int generations;
};

const std::vector<TPeerCase> kPeerCases = {
    {"glider across the corner", "B3/S23", [](TBoardState& b, std::mt19937&) { PlacePlaintext(b, kGlider, 94, 94); },
     200},
    {"R-pentomino on the corner", "B3/S23",
     [](TBoardState& b, std::mt19937&) { PlacePlaintext(b, ".OO\nOO.\n.O.", 95, 95); }, 1200},
    {"soup", "B3/S23", [](TBoardState& b, std::mt19937& rng) { PlaceSoup(b, rng, 0, 0, kBoardSide, 0.35); }, 500},
    {"HighLife soup with its birth on 6 surviving", "B36/S236",
     [](TBoardState& b, std::mt19937& rng) { PlaceSoup(b, rng, 0, 0, kBoardSide, 0.35); }, 300},
    {"Day & Night soup", "B3678/S34678",
     [](TBoardState& b, std::mt19937& rng) { PlaceSoup(b, rng, 0, 0, kBoardSide, 0.5); }, 300},
    {"linear rule, cells on the edges", "B1357/S1357",
     [](TBoardState& b, std::mt19937& rng) {
         PlaceSoup(b, rng, 94, 94, 4, 0.6);
         PlaceSoup(b, rng, 40, 95, 3, 0.6);
     },
     150},
    {"Seeds with its birth on 2 surviving", "B2/S2",
     [](TBoardState& b, std::mt19937& rng) { PlaceSoup(b, rng, 90, 10, 12, 0.2); }, 120},
    {"B34/S34 soup", "B34/S34", [](TBoardState& b, std::mt19937& rng) { PlaceSoup(b, rng, 0, 0, kBoardSide, 0.3); },
     200},
};

TEST_F(GollyTorus, AgreesOnATableOfPatternsAndRules) {
    std::mt19937 rng(96u);
    TCellGrid theirs{};
    for (const TPeerCase& entry : kPeerCases) {
        SCOPED_TRACE(entry.name + " under " + entry.rule);
        const auto parsed = ParseRule(entry.rule);
        ASSERT_TRUE(parsed.has_value());
        auto board = BoardWithRules(*parsed);
        entry.fill(*board, rng);
        const auto start = std::make_unique<TBoardState>(*board);
        for (int generation = 0; generation < entry.generations; ++generation) {
            StepGeneration(*board, board->rules, TTopology::Torus);
        }
        ASSERT_TRUE(GollyRun(*start, entry.rule, entry.generations, theirs));
        EXPECT_TRUE(SameGrid("bgolly's cells", theirs, board->cells)) << ", generation " << entry.generations;
    }
}

// Going round the torus once, a glider is back on its cells after 384
// generations, here and in Golly; half way it is on the other side.
TEST_F(GollyTorus, GliderComesBackAfter384Generations) {
    auto board = BoardWithRules(kDefaultRules);
    PlacePlaintext(*board, kGlider, 10, 20);
    const auto start = std::make_unique<TBoardState>(*board);
    TCellGrid theirs{};
    for (int generation = 1; generation <= 384; ++generation) {
        StepGeneration(*board, kDefaultRules, TTopology::Torus);
        if (generation == 192) {
            ASSERT_TRUE(GollyRun(*start, "B3/S23", generation, theirs));
            EXPECT_TRUE(SameGrid("bgolly's cells", theirs, board->cells));
            EXPECT_NE(board->cells, start->cells);
        }
    }
    EXPECT_TRUE(SameGrid("cells after 384 generations", board->cells, start->cells));
    ASSERT_TRUE(GollyRun(*start, "B3/S23", 384, theirs));
    EXPECT_TRUE(SameGrid("bgolly's cells", theirs, start->cells));
}

} // namespace
