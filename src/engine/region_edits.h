// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <bitset>
#include <cstdint>
#include <functional>

#include "engine/board_state.h"
#include "engine/cell_rect.h"
#include "engine/topology.h"

// Edits of a box of the board. Each keeps generation, rules and prevCells and
// leaves population counted. The box must lie on the board unless said
// otherwise.

// Why an edit left the board as it was.
enum class TEditRefusal {
    None,
    CellWouldLeaveBoard, // a live cell would be carried off the board
    BoxWouldLeaveBoard,  // the turned box would reach off the board
    NeedsSquare,         // the symmetry turns the box by 90 degrees or about a diagonal
};

// What a moving edit did, and where the box's cells are now (clipped to the
// board). On a refusal the box is the one given.
struct TRegionEdit {
    TEditRefusal refusal = TEditRefusal::None;
    TCellRect rect{};
};

enum class TTransform { RotateRight, RotateLeft, FlipLeftRight, FlipUpDown };

// How a pasted box combines with the board under it.
enum class TPasteMode {
    Or,        // the pattern's live cells are added
    Overwrite, // the pattern's box replaces the cells under it
    Xor,       // the pattern's live cells flip the cells under them
    And,       // only cells live in both stay alive inside the box
};

// Cells of a pattern's box, x the column, at CellIndex(x, y) as on a board.
using TCellBits = std::bitset<kCellCount>;

void ClearInside(TBoardState& board, const TCellRect& rect);
void ClearOutside(TBoardState& board, const TCellRect& rect);
// Inside the box, as InvertCells does it for the whole board.
void InvertInside(TBoardState& board, const TCellRect& rect);

// Turns or mirrors the box's cells about its centre: a turned w x h box
// becomes h x w, its corner moved by (w - h) / 2 and (h - w) / 2 rounded
// towards zero, so that turning right then left puts every cell and the box
// back. The box's old cells are cleared and its live cells set in their new
// places, which loses no live cell outside the box. Refused when a live cell
// would land off the board, or else when the turned box would reach off it:
// a clipped box would turn back about another centre.
TRegionEdit TransformRegion(TBoardState& board, const TCellRect& rect, TTransform transform);

// Moves the box's cells by (dx, dy) as TransformRegion turns them: the cells
// left behind are cleared. Refused when a live cell would land off the board.
TRegionEdit MoveRegion(TBoardState& board, const TCellRect& rect, std::int32_t dx, std::int32_t dy);

// (dx, dy) cut down so that the moved box stays on the board.
void ClampMove(const TCellRect& rect, std::int32_t& dx, std::int32_t& dy);

// The pattern's box `at`, which may reach off the board and be up to the
// board's size: on the torus the part beyond an edge comes in at the opposite
// one, at the walls it is left out. Returns how many of the pattern's live
// cells were left out.
std::int32_t PasteCells(TBoardState& board, const TCellBits& pattern, const TCellRect& at, TPasteMode mode,
                        TTopology topology);

// Called for each cell a line changed.
using TCellChanged = std::function<void(std::int32_t x, std::int32_t y)>;

// Sets every cell of the straight line from (x0, y0) to (x1, y1), both ends
// included and no gaps, to `value` (cellAlive or cellDead); points off the
// board are skipped.
void PaintLine(TBoardState& board, std::int32_t x0, std::int32_t y0, std::int32_t x1, std::int32_t y1,
               std::int32_t value, const TCellChanged& changed);
