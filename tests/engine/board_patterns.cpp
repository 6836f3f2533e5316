// SPDX-License-Identifier: GPL-3.0-or-later
#include "board_patterns.h"

namespace {

// Past an edge the patterns go on from the opposite one, as on the torus.
std::size_t WrappedCellIndex(std::int32_t x, std::int32_t y) {
    return CellIndex((x % kBoardSide + kBoardSide) % kBoardSide, (y % kBoardSide + kBoardSide) % kBoardSide);
}

} // namespace

void PlacePlaintext(TBoardState& board, const std::string& rows, std::int32_t left, std::int32_t top) {
    std::int32_t x = left;
    std::int32_t y = top;
    for (const char c : rows) {
        if (c == '\n') {
            x = left;
            ++y;
            continue;
        }
        if (c == 'O') board.cells[WrappedCellIndex(x, y)] = cellAlive;
        ++x;
    }
}

void PlaceSoup(TBoardState& board, std::mt19937& rng, std::int32_t left, std::int32_t top, std::int32_t side,
               double density, const std::vector<std::int32_t>& values) {
    std::bernoulli_distribution occupied(density);
    std::uniform_int_distribution<std::size_t> which(0, values.size() - 1);
    for (std::int32_t x = left; x < left + side; ++x)
        for (std::int32_t y = top; y < top + side; ++y)
            if (occupied(rng)) board.cells[WrappedCellIndex(x, y)] = values[which(rng)];
}

TRuleTable ThreeCodeTable(int index) {
    TRuleTable rules;
    for (int n = 0, rest = index; n < kRuleCount; ++n, rest /= 3) rules[static_cast<std::size_t>(n)] = rest % 3;
    return rules;
}

std::unique_ptr<TBoardState> EmptyBoard() { return std::make_unique<TBoardState>(); }

std::unique_ptr<TBoardState> BoardWithRules(const TRuleTable& rules) {
    auto board = std::make_unique<TBoardState>();
    board->cells.fill(0);
    board->prevCells.fill(0);
    board->generation = 0;
    board->population = 0;
    board->rules = rules;
    return board;
}

const char* const kBlinker = "OOO";
const char* const kBlock = "OO\nOO";
const char* const kGlider = ".O\n..O\nOOO";
const char* const kPulsar = "..OOO...OOO\n"
                            "\n"
                            "O....O.O....O\n"
                            "O....O.O....O\n"
                            "O....O.O....O\n"
                            "..OOO...OOO\n"
                            "\n"
                            "..OOO...OOO\n"
                            "O....O.O....O\n"
                            "O....O.O....O\n"
                            "O....O.O....O\n"
                            "\n"
                            "..OOO...OOO";
const char* const kGosperGun = "........................O\n"
                               "......................O.O\n"
                               "............OO......OO............OO\n"
                               "...........O...O....OO............OO\n"
                               "OO........O.....O...OO\n"
                               "OO........O...O.OO....O.O\n"
                               "..........O.....O.......O\n"
                               "...........O...O\n"
                               "............OO";
