// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <string>

#include "engine/board_state.h"

// The box around the board's live cells as plaintext (.cells): one line per
// row, '.' dead and 'O' alive. Plaintext holds nothing but cells: no rule,
// generation or position. An empty board is a single dead cell.
std::string WritePlaintextPattern(const TBoardState& board);
