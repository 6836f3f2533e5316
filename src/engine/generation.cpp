#include "engine/generation.h"

namespace {

std::int32_t LiveNeighbours(const TCellGrid& grid, std::int32_t x, std::int32_t y) {
    // Cells outside the board count as dead; nothing wraps.
    const std::int32_t x0 = x > 0 ? x - 1 : x;
    const std::int32_t x1 = x < kBoardSide - 1 ? x + 1 : x;
    const std::int32_t y0 = y > 0 ? y - 1 : y;
    const std::int32_t y1 = y < kBoardSide - 1 ? y + 1 : y;
    std::int32_t count = 0;
    for (std::int32_t nx = x0; nx <= x1; ++nx) {
        for (std::int32_t ny = y0; ny <= y1; ++ny) {
            if ((nx != x || ny != y) && IsAlive(grid[CellIndex(nx, ny)])) {
                ++count;
            }
        }
    }
    return count;
}

} // namespace

void StepGeneration(TBoardState& board, const TRuleTable& rules) {
    // prevCells is both the source of every count and, afterwards, the record
    // of what changed for the incremental repaint.
    board.prevCells = board.cells;
    for (std::int32_t y = 0; y < kBoardSide; ++y) {
        for (std::int32_t x = 0; x < kBoardSide; ++x) {
            const std::int32_t code = rules[static_cast<std::size_t>(LiveNeighbours(board.prevCells, x, y))];
            if (code == ruleBirth) {
                board.cells[CellIndex(x, y)] = cellAlive;
            } else if (code != ruleKeep) {
                board.cells[CellIndex(x, y)] = cellDead;
            }
        }
    }
    // A loaded file may bring any counter; wrap instead of overflowing.
    board.generation = static_cast<std::int32_t>(static_cast<std::uint32_t>(board.generation) + 1U);
}
