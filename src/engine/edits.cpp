// SPDX-License-Identifier: GPL-3.0-or-later
#include "engine/edits.h"

#include <algorithm>
#include <cassert>

#include "runtime/random.h"

namespace {

// A board from a file may carry any count; wrap instead of overflowing.
void AdjustPopulation(TBoardState& board, std::int32_t by) {
    // Unsigned addition wraps by definition: 2147483647 plus 1 becomes -2147483648, and a `by` of
    // -1 converts to 4294967295, which takes one off.
    board.population =
        static_cast<std::int32_t>(static_cast<std::uint32_t>(board.population) + static_cast<std::uint32_t>(by));
}

} // namespace

std::int32_t ToggleCell(TBoardState& board, std::int32_t x, std::int32_t y) {
    // The assert is gone in builds with NDEBUG, so keeping x and y on the board is the caller's
    // duty.
    assert(IsOnBoard(x, y));
    std::int32_t& cell = board.cells[CellIndex(x, y)];
    // Only an empty cell comes alive; any other value (a file may bring 2) is
    // cleared, but only a live one leaves the count.
    if (cell == cellDead) {
        cell = cellAlive;
        AdjustPopulation(board, 1);
    } else {
        // This test has to come before the cell is cleared: `cell` is a reference, and the old
        // value decides whether the count drops.
        if (IsAlive(cell)) {
            AdjustPopulation(board, -1);
        }
        cell = cellDead;
    }
    return cell;
}

void ClearBoard(TBoardState& board) {
    board.cells.fill(cellDead);
    board.generation = 0;
    board.population = 0;
}

// Recounts from nothing instead of adjusting, so a wrong population on entry does not carry over.
// After the flip each cell is 0 or 1 and can be summed directly; a cell of 2 becomes 0 and adds
// nothing.
void InvertCells(TBoardState& board) {
    std::int32_t alive = 0;
    for (std::int32_t& cell : board.cells) {
        cell = cell == cellDead ? cellAlive : cellDead;
        alive += cell;
    }
    board.population = alive;
}

void ScatterRandom(TBoardState& board, TRandom& random, const TCellPlaced& placed) {
    const std::int32_t attempts = 10 + random.R(11);
    for (std::int32_t i = 0; i < attempts; ++i) {
        // Separate statements fix the order of the two draws; as arguments of one call they could
        // be evaluated in either order, and the same seed could give another board.
        const std::int32_t x = random.R(kBoardSide);
        const std::int32_t y = random.R(kBoardSide);
        std::int32_t& cell = board.cells[CellIndex(x, y)];
        // An attempt that hits a non-empty cell is used up without a retry, so fewer cells than
        // attempts may come alive.
        if (cell == cellDead) {
            AdjustPopulation(board, 1);
            cell = cellAlive;
            // The cell and the count are already updated when the callback runs; an empty callback
            // is skipped.
            if (placed) {
                placed(x, y);
            }
        }
    }
}

namespace {

// Row y of a column-major grid is a strided slice; columns are contiguous.
void CopyRows(const TCellGrid& from, TCellGrid& to, std::int32_t fromRow, std::int32_t toRow, std::int32_t rows) {
    // Copies one run of `rows` cells per column. Source and target should be different grids,
    // since a forward copy to a higher row of the same grid would read cells it had just
    // overwritten.
    for (std::int32_t x = 0; x < kBoardSide; ++x) {
        const auto src = from.begin() + static_cast<std::ptrdiff_t>(CellIndex(x, fromRow));
        std::copy(src, src + rows, to.begin() + static_cast<std::ptrdiff_t>(CellIndex(x, toRow)));
    }
}

void CopyColumns(const TCellGrid& from, TCellGrid& to, std::int32_t fromColumn, std::int32_t toColumn,
                 std::int32_t columns) {
    const auto src = from.begin() + static_cast<std::ptrdiff_t>(CellIndex(fromColumn, 0));
    // Neighbouring columns adjoin in memory, so one copy moves them all: 95 columns of 96 cells
    // are 9120 cells in a row.
    std::copy(src, src + columns * kBoardSide, to.begin() + static_cast<std::ptrdiff_t>(CellIndex(toColumn, 0)));
}

void ClearRow(TCellGrid& grid, std::int32_t y) {
    for (std::int32_t x = 0; x < kBoardSide; ++x) {
        grid[CellIndex(x, y)] = cellDead;
    }
}

void ClearColumn(TCellGrid& grid, std::int32_t x) {
    const auto first = grid.begin() + static_cast<std::ptrdiff_t>(CellIndex(x, 0));
    std::fill(first, first + kBoardSide, cellDead);
}

constexpr std::int32_t kKept = kBoardSide - 1; // rows or columns a shift keeps
constexpr std::int32_t kLast = kBoardSide - 1;

// A shift on the torus: the whole grid goes through the scratch grid, so that
// the edge that leaves comes in at the opposite one.
void RollBoard(TCellGrid& cells, TCellGrid& scratch, TShiftDirection direction) {
    // Both copies below must read the state before the shift. For Up, the first overwrites row 0
    // of `cells`, and the second still finds the old row 0 in `scratch` to put in row 95.
    scratch = cells;
    switch (direction) {
    case TShiftDirection::Up:
        CopyRows(scratch, cells, 1, 0, kKept);
        CopyRows(scratch, cells, 0, kLast, 1);
        break;
    case TShiftDirection::Down:
        CopyRows(scratch, cells, 0, 1, kKept);
        CopyRows(scratch, cells, kLast, 0, 1);
        break;
    case TShiftDirection::Right:
        CopyColumns(scratch, cells, 0, 1, kKept);
        CopyColumns(scratch, cells, kLast, 0, 1);
        break;
    case TShiftDirection::Left:
        CopyColumns(scratch, cells, 1, 0, kKept);
        CopyColumns(scratch, cells, 0, kLast, 1);
        break;
    }
}

} // namespace

void ShiftBoard(TBoardState& board, TCellGrid& scratch, TShiftDirection direction, TTopology topology) {
    if (topology == TTopology::Torus) {
        RollBoard(board.cells, scratch, direction);
        return;
    }
    switch (direction) {
    case TShiftDirection::Up:
        // Only the rows that survive are parked in `scratch`, at their own place: rows 1 to 95 go
        // out and come back as rows 0 to 94.
        CopyRows(board.cells, scratch, 1, 1, kKept);
        CopyRows(scratch, board.cells, 1, 0, kKept);
        // The copy leaves row 95 untouched, so without this its old cells would appear in both
        // rows 94 and 95.
        ClearRow(board.cells, kLast);
        break;
    case TShiftDirection::Down:
        CopyRows(board.cells, scratch, 0, 0, kKept);
        CopyRows(scratch, board.cells, 0, 1, kKept);
        ClearRow(board.cells, 0);
        break;
    case TShiftDirection::Right:
        CopyColumns(board.cells, scratch, 0, 0, kKept);
        CopyColumns(scratch, board.cells, 0, 1, kKept);
        ClearColumn(board.cells, 0);
        break;
    case TShiftDirection::Left:
        CopyColumns(board.cells, scratch, 1, 1, kKept);
        CopyColumns(scratch, board.cells, 1, 0, kKept);
        ClearColumn(board.cells, kLast);
        break;
    }
}
