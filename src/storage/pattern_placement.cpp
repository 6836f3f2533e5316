// SPDX-License-Identifier: GPL-3.0-or-later
#include "storage/pattern_placement.h"

#include "engine/live_cells.h"
#include "engine/rule_notation.h"

namespace {

// Golly counts the cells of its bounded 96 x 96 grid from -48 to 47.
constexpr std::int32_t kGollyOrigin = kBoardSide / 2;

// `origin` is the board cell the file's (0, 0) stands for.
bool BoxFits(const TPatternPosition& at, std::int32_t origin, const TPattern& pattern) {
    // Compared one side at a time: a file's position may be any 64-bit number.
    return at.x >= -origin && at.y >= -origin && at.x <= kBoardSide - origin - pattern.width &&
           at.y <= kBoardSide - origin - pattern.height;
}

std::int32_t FileOrigin(const TPattern& pattern) { return NamesBoardTopology(pattern.rule) ? kGollyOrigin : 0; }

} // namespace

bool PatternPositionIgnored(const TPattern& pattern) {
    return pattern.position && !BoxFits(*pattern.position, FileOrigin(pattern), pattern);
}

TPlacement PatternPlacement(const TPattern& pattern) {
    const bool golly = NamesBoardTopology(pattern.rule);
    const std::int32_t origin = FileOrigin(pattern);
    if (pattern.position && BoxFits(*pattern.position, origin, pattern)) {
        return TPlacement{static_cast<std::int32_t>(pattern.position->x + origin),
                          static_cast<std::int32_t>(pattern.position->y + origin)};
    }
    if (golly) {
        // Golly puts the box's top-left at (-width / 2, -height / 2).
        return TPlacement{kGollyOrigin - pattern.width / 2, kGollyOrigin - pattern.height / 2};
    }
    return TPlacement{(kBoardSide - pattern.width) / 2, (kBoardSide - pattern.height) / 2};
}

void PlacePattern(const TPattern& pattern, const TRuleTable& rules, TBoardState& board) {
    board.cells.fill(cellDead);
    board.prevCells.fill(cellDead);
    board.generation = pattern.generation;
    board.rules = rules;
    const TPlacement at = PatternPlacement(pattern);
    StampPattern(pattern, at.left, at.top, board);
}

void StampPattern(const TPattern& pattern, std::int32_t left, std::int32_t top, TBoardState& board) {
    for (std::int32_t x = 0; x < pattern.width; ++x) {
        for (std::int32_t y = 0; y < pattern.height; ++y) {
            // Compared in 64 bits: a paste may be asked for far off the board.
            const std::int64_t boardX = std::int64_t{left} + x;
            const std::int64_t boardY = std::int64_t{top} + y;
            if (!pattern.IsAlive(x, y) || boardX < 0 || boardY < 0 || boardX >= kBoardSide || boardY >= kBoardSide) {
                continue;
            }
            board.cells[CellIndex(static_cast<std::int32_t>(boardX), static_cast<std::int32_t>(boardY))] = cellAlive;
        }
    }
    // Recounted rather than adjusted: a loaded file may bring any count.
    board.population = CountLive(board.cells);
}
