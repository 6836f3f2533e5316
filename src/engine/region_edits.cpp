// SPDX-License-Identifier: GPL-3.0-or-later
#include "engine/region_edits.h"

#include <algorithm>
#include <cassert>
#include <cstdint>
#include <cstdlib>

#include "engine/live_cells.h"

namespace {

// Edits a box of the board in place: clears, inverts, turns, mirrors, moves and pastes cells, and
// draws lines. Turning and moving share one routine, which gathers the live cells' destinations in
// a separate bitset and checks them before it touches the board, so a refusal leaves the board as
// it was. The box edits recount the population over the whole board at the end, while the line
// painter adjusts it cell by cell and so needs it to be right beforehand.
bool OnBoard(const TCellRect& rect) { return Intersect(rect, kWholeBoard) == rect && !rect.Empty(); }

template <class TVisit> void ForEachCell(const TCellRect& rect, TVisit visit) {
    for (std::int32_t x = rect.left; x < rect.Right(); ++x) {
        for (std::int32_t y = rect.top; y < rect.Bottom(); ++y) visit(x, y, CellIndex(x, y));
    }
}

// Where the cell at (x, y) of the box goes, relative to the new box's corner.
struct TPlace {
    std::int32_t x;
    std::int32_t y;
};

// `w` and `h` are the sizes before the turn. In a 3 x 2 box RotateRight sends (0, 0) to (1, 0) and
// (2, 1) to (0, 2), both inside the new 2 x 3 box.
TPlace Transformed(TTransform transform, std::int32_t x, std::int32_t y, std::int32_t w, std::int32_t h) {
    switch (transform) {
    case TTransform::RotateRight:
        return {h - 1 - y, x};
    case TTransform::RotateLeft:
        return {y, w - 1 - x};
    case TTransform::FlipLeftRight:
        return {w - 1 - x, y};
    case TTransform::FlipUpDown:
        return {x, h - 1 - y};
    }
    return {x, y};
}

// A 5 x 2 box at (10, 10) turns into a 2 x 5 box at (11, 9), since 3 / 2 is 1 and -3 / 2 is -1;
// turning that one gives (10, 10) again. Rounding down instead would shift the box by one each
// time it is turned there and back.
TCellRect TransformedRect(const TCellRect& rect, TTransform transform) {
    if (transform == TTransform::FlipLeftRight || transform == TTransform::FlipUpDown) return rect;
    // Division rounds towards zero, so the two turns undo each other.
    return {rect.left + (rect.width - rect.height) / 2, rect.top + (rect.height - rect.width) / 2, rect.height,
            rect.width};
}

// Lifts the box's live cells, and puts them at `place(x, y)` (board
// coordinates) after clearing the box; refused, nothing changed, when one
// would land off the board, or when `target` must fit and does not.
template <class TWhere>
TRegionEdit Relocate(TBoardState& board, const TCellRect& rect, const TCellRect& target, bool targetMustFit,
                     TWhere where) {
    assert(OnBoard(rect));
    TCellBits lifted;
    bool fits = true;
    ForEachCell(rect, [&](std::int32_t x, std::int32_t y, std::size_t index) {
        if (!IsAlive(board.cells[index])) return;
        const TPlace to = where(x - rect.left, y - rect.top);
        if (!IsOnBoard(to.x, to.y)) {
            fits = false;
            return;
        }
        lifted.set(CellIndex(to.x, to.y));
    });
    // The live cells are judged before the box, so an edit that fails both tests reports
    // CellWouldLeaveBoard.
    if (!fits) return {TEditRefusal::CellWouldLeaveBoard, rect};
    if (targetMustFit && !OnBoard(target)) return {TEditRefusal::BoxWouldLeaveBoard, rect};
    // The target may overlap the old box, so clearing has to wait until every live cell is in
    // `lifted`, and has to precede the writing below.
    ClearInside(board, rect);
    // Clipping drops only dead cells here: every live destination has already passed IsOnBoard.
    const TCellRect landed = Intersect(target, kWholeBoard);
    ForEachCell(landed, [&](std::int32_t, std::int32_t, std::size_t index) {
        // Only live cells are written, so cells already alive under the target but outside the old
        // box stay alive.
        if (lifted.test(index)) board.cells[index] = cellAlive;
    });
    board.population = CountLive(board.cells);
    return {TEditRefusal::None, landed};
}

// The place on the torus of a coordinate counted past its edges.
std::int64_t Wrapped(std::int64_t coordinate) { return (coordinate % kBoardSide + kBoardSide) % kBoardSide; }

// One cell of the board under one cell of a pasted box.
void Combine(std::int32_t& cell, bool live, TPasteMode mode) {
    switch (mode) {
    case TPasteMode::Or:
        if (live) cell = cellAlive;
        break;
    case TPasteMode::Overwrite:
        cell = live ? cellAlive : cellDead;
        break;
    case TPasteMode::Xor:
        if (live) cell = IsAlive(cell) ? cellDead : cellAlive;
        break;
    case TPasteMode::And:
        // A live pattern cell leaves the board's cell as it is, so what survives was live in both.
        if (!live) cell = cellDead;
        break;
    }
}

} // namespace

void ClearInside(TBoardState& board, const TCellRect& rect) {
    assert(rect.Empty() || OnBoard(rect));
    for (std::int32_t x = rect.left; x < rect.Right(); ++x) {
        // The cells of a column are adjacent in index order, so one fill covers the box's height.
        const auto column = board.cells.begin() + static_cast<std::ptrdiff_t>(CellIndex(x, rect.top));
        std::fill(column, column + rect.height, cellDead);
    }
    board.population = CountLive(board.cells);
}

// The box need not lie on the board: only board cells are tested against it, and a box that misses
// the board clears everything.
void ClearOutside(TBoardState& board, const TCellRect& rect) {
    for (std::int32_t x = 0; x < kBoardSide; ++x) {
        for (std::int32_t y = 0; y < kBoardSide; ++y) {
            if (!rect.Contains(x, y)) board.cells[CellIndex(x, y)] = cellDead;
        }
    }
    board.population = CountLive(board.cells);
}

void InvertInside(TBoardState& board, const TCellRect& rect) {
    assert(rect.Empty() || OnBoard(rect));
    ForEachCell(rect, [&](std::int32_t, std::int32_t, std::size_t index) {
        std::int32_t& cell = board.cells[index];
        cell = cell == cellDead ? cellAlive : cellDead;
    });
    board.population = CountLive(board.cells);
}

TRegionEdit TransformRegion(TBoardState& board, const TCellRect& rect, TTransform transform) {
    const TCellRect target = TransformedRect(rect, transform);
    return Relocate(board, rect, target, true, [&](std::int32_t x, std::int32_t y) {
        const TPlace local = Transformed(transform, x, y, rect.width, rect.height);
        return TPlace{target.left + local.x, target.top + local.y};
    });
}

TRegionEdit MoveRegion(TBoardState& board, const TCellRect& rect, std::int32_t dx, std::int32_t dy) {
    const TCellRect target{rect.left + dx, rect.top + dy, rect.width, rect.height};
    // The box itself may hang over the edge as long as the part beyond it holds no live cell; the
    // box returned is then the clipped one.
    return Relocate(board, rect, target, false, [&](std::int32_t x, std::int32_t y) {
        return TPlace{target.left + x, target.top + y};
    });
}

void ClampMove(const TCellRect& rect, std::int32_t& dx, std::int32_t& dy) {
    // A box with left 2 and width 3 can move from -2 to kBoardSide - 5, so a dx of -7 becomes -2.
    // std::clamp needs its lower bound no greater than the upper, which holds while the box is no
    // larger than the board.
    dx = std::clamp(dx, -rect.left, kBoardSide - rect.Right());
    dy = std::clamp(dy, -rect.top, kBoardSide - rect.Bottom());
}

std::int32_t PasteCells(TBoardState& board, const TCellBits& pattern, const TCellRect& at, TPasteMode mode,
                        TTopology topology) {
    // No larger than the board, so that no two cells of the box wrap onto one.
    assert(at.width <= kBoardSide && at.height <= kBoardSide);
    std::int32_t lost = 0;
    for (std::int32_t x = 0; x < at.width; ++x) {
        for (std::int32_t y = 0; y < at.height; ++y) {
            const bool live = pattern.test(CellIndex(x, y));
            // In 64 bits: the box may be asked for anywhere.
            std::int64_t boardX = std::int64_t{at.left} + x;
            std::int64_t boardY = std::int64_t{at.top} + y;
            if (topology == TTopology::Torus) {
                // The remainder takes the sign of the coordinate, so -1 stays -1 until the side is
                // added, and ends as kBoardSide - 1.
                boardX = Wrapped(boardX);
                boardY = Wrapped(boardY);
            } else if (boardX < 0 || boardY < 0 || boardX >= kBoardSide || boardY >= kBoardSide) {
                // Dead cells beyond the walls are skipped too, but do not count as lost.
                lost += live ? 1 : 0;
                continue;
            }
            Combine(board.cells[CellIndex(static_cast<std::int32_t>(boardX), static_cast<std::int32_t>(boardY))], live,
                    mode);
        }
    }
    board.population = CountLive(board.cells);
    return lost;
}

void PaintLine(TBoardState& board, std::int32_t x0, std::int32_t y0, std::int32_t x1, std::int32_t y1,
               std::int32_t value, const TCellChanged& changed) {
    // Bresenham's line: each step moves one cell along the longer axis, so
    // consecutive cells touch.
    const std::int32_t dx = std::abs(x1 - x0);
    const std::int32_t dy = -std::abs(y1 - y0);
    const std::int32_t sx = x0 < x1 ? 1 : -1;
    const std::int32_t sy = y0 < y1 ? 1 : -1;
    // `dy` is kept negative, so one error term serves both axes: a step in x adds `dy`, a step in
    // y adds `dx`.
    std::int32_t error = dx + dy;
    for (;;) {
        if (IsOnBoard(x0, y0)) {
            std::int32_t& cell = board.cells[CellIndex(x0, y0)];
            if (cell != value) {
                // Has to run before the cell is overwritten, as it compares the old value with the
                // new.
                board.population += (IsAlive(value) ? 1 : 0) - (IsAlive(cell) ? 1 : 0);
                cell = value;
                if (changed) changed(x0, y0);
            }
        }
        // Tested after painting, so the end point is included and a line of one point paints one
        // cell.
        if (x0 == x1 && y0 == y1) break;
        // Taken once, so both tests see the same error and may both pass, giving a diagonal step.
        // From (0, 0) to (3, 1) it is 4, 2, 6, which visits (1, 0), (2, 1) and (3, 1).
        const std::int32_t twice = 2 * error;
        if (twice >= dy) {
            error += dy;
            x0 += sx;
        }
        if (twice <= dx) {
            error += dx;
            y0 += sy;
        }
    }
}
