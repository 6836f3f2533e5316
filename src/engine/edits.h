// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <cstdint>
#include <functional>

#include "engine/board_state.h"
#include "engine/topology.h"

class TRandom;

enum class TShiftDirection { Up, Right, Down, Left };

// Flips cell (x, y), which must be on the board: an empty cell (value 0) comes
// alive, any other value is cleared to 0. population follows the live cells
// (value 1) only; returns the new value.
std::int32_t ToggleCell(TBoardState& board, std::int32_t x, std::int32_t y);

// All cells dead, generation and population 0; rules and prevCells are kept.
void ClearBoard(TBoardState& board);

// Every cell flipped as ToggleCell flips one: an empty cell comes alive, any
// other value is cleared. population follows; generation, rules and prevCells
// stay.
void InvertCells(TBoardState& board);

// Called right after each cell that ScatterRandom places.
using TCellPlaced = std::function<void(std::int32_t x, std::int32_t y)>;

// Makes 10 to 20 attempts, each turning one random empty cell alive. Draw order:
// the count, then x and y of each attempt.
void ScatterRandom(TBoardState& board, TRandom& random, const TCellPlaced& placed);

// Moves every cell one place. At the walls the cells pushed off the edge are
// lost and the opposite edge is emptied; on the torus they come in at the
// opposite edge. `scratch` is working space whose contents are not preserved.
// population is left for the repaint to recount.
void ShiftBoard(TBoardState& board, TCellGrid& scratch, TShiftDirection direction, TTopology topology);
