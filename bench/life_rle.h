// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <string>
#include <string_view>

#include "engine/board_state.h"

// Boards as RLE patterns, the format Golly reads and writes, so that a peer
// simulator can run the same board. Only the value 1 is a live cell.

// The whole board, its top-left cell first, under the given Golly rule string.
std::string CellsToRle(const TCellGrid& cells, std::string_view rule);

// The live cells of a two-state pattern, its top-left corner put on cell
// (0, 0). False when the text is no such pattern or does not fit the board.
bool RleToCells(std::string_view text, TCellGrid& cells);

// The live cells moved so that their bounding box starts at (0, 0): Golly
// writes a pattern from its bounding box and without its position.
TCellGrid AlignedToCorner(const TCellGrid& cells);
