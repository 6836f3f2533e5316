// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// The two boards that the auto-run benchmarks run on.

#include <memory>
#include <random>

#include "engine/board_state.h"

// A blinker in the middle under the classic rule: three cells change a generation.
inline std::unique_ptr<TBoardState> QuietBoard() {
    auto board = std::make_unique<TBoardState>();
    for (std::int32_t x = 47; x <= 49; ++x) {
        board->cells[CellIndex(x, 48)] = cellAlive;
    }
    board->rules = kDefaultRules;
    return board;
}

// Half the cells alive at random under birth on 1, 3, 5 and 7 neighbours and
// death on every other count: it never settles, and about half the cells
// change every generation.
inline std::unique_ptr<TBoardState> BusyBoard() {
    auto board = std::make_unique<TBoardState>();
    std::mt19937 random(20240607u);
    std::bernoulli_distribution alive(0.5);
    for (auto& cell : board->cells) {
        cell = alive(random) ? cellAlive : cellDead;
    }
    board->rules = {ruleDeath, ruleBirth, ruleDeath, ruleBirth, ruleDeath, ruleBirth, ruleDeath, ruleBirth, ruleDeath};
    return board;
}
