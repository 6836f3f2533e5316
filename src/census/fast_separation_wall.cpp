// SPDX-License-Identifier: GPL-3.0-or-later
#include "census/fast_separation_wall.h"

#include <algorithm>
#include <array>

#include "engine/board_state.h"
#include "engine/object_separation.h"

namespace {

// Live neighbours of the cells beyond each edge (top, bottom, left, right),
// the cell at i = -1..96 along it at index i + 1.
using TBeyondCounts = std::array<std::array<std::int32_t, kBoardSide + 2>, 4>;

// Whether a count of live neighbours of a cell beyond an edge gives birth.
bool Born(const TBeyondCounts& beyond, const TRuleActions& actions) {
    for (const auto& edge : beyond) {
        for (const std::int32_t count : edge) {
            // A cell with no live neighbour is passed over here; birth on 0 is for the callers to
            // deal with, as WholeHeldByWall does first.
            if (count > 0 && ((actions.birth >> count) & 1U) != 0) return true;
        }
    }
    return false;
}

} // namespace

// Adds each live edge cell to the three cells facing it outside, then tests the totals against the
// birth rule.
bool BirthBeyondEdge(const TBitPlanes& live, const TRuleActions& actions) {
    TBeyondCounts beyond{};
    bool any = false;
    for (std::int32_t i = 0; i < kBoardSide; ++i) {
        // In the order of TBeyondCounts: top, bottom, left, right. A corner cell is on two edges
        // and counts for both.
        const std::array<bool, 4> edge = {IsSet(live, i, 0), IsSet(live, i, kBoardSide - 1), IsSet(live, 0, i),
                                          IsSet(live, kBoardSide - 1, i)};
        for (std::size_t e = 0; e < edge.size(); ++e) {
            if (!edge[e]) continue;
            any = true;
            // The outside cells i - 1 to i + 1 are at indices i to i + 2. Live cells at x = 4, 5
            // and 6 of the top row give index 6, the cell above x = 5, a count of 3.
            for (std::int32_t d = 0; d <= 2; ++d) ++beyond[e][static_cast<std::size_t>(i + d)];
        }
    }
    return any && Born(beyond, actions);
}

bool WholeHeldByWall(const TPackedBoard& atT, const TRuleActions& actions, std::int64_t period) {
    if ((actions.birth & 1U) != 0) return true;
    // Stepped as a copy, so the caller's state at T stays as it was.
    TPackedBoard board = atT;
    for (std::int64_t t = 0; t < std::min(period, kMostSeparatedPeriod); ++t) {
        // Phase 0 is `atT` itself, so it is tested before any step is made.
        if (t > 0) StepPacked(board, actions, TTopology::Wall);
        if (BirthBeyondEdge(board.live, actions)) return true;
    }
    return false;
}

// Counts the cluster's own cells alone, so another cluster at the same edge cannot add to a count
// and make a birth that this one would not cause.
bool ClusterHeldByWall(const std::vector<std::vector<TCellPoint>>& phases, std::size_t own,
                       const TRuleActions& actions) {
    const auto onEdge = [](const TCellPoint& cell) {
        return cell.x == 0 || cell.y == 0 || cell.x == kBoardSide - 1 || cell.y == kBoardSide - 1;
    };
    for (std::size_t t = 0; t < own; ++t) {
        const std::vector<TCellPoint>& cells = phases[t];
        // Most of the work is skipped for a phase away from the edges, where all the counts would
        // be 0.
        if (std::none_of(cells.begin(), cells.end(), onEdge)) continue;
        TBeyondCounts beyond{};
        bool any = false;
        for (const TCellPoint& cell : cells) {
            const auto mark = [&](std::size_t edge, std::int32_t along) {
                for (std::int32_t d = -1; d <= 1; ++d) ++beyond[edge][static_cast<std::size_t>(along + d + 1)];
                any = true;
            };
            // Separate tests rather than a chain, since a corner cell must be marked on both of
            // its edges.
            if (cell.y == 0) mark(0, cell.x);
            if (cell.y == kBoardSide - 1) mark(1, cell.x);
            if (cell.x == 0) mark(2, cell.y);
            if (cell.x == kBoardSide - 1) mark(3, cell.y);
        }
        if (any && Born(beyond, actions)) return true;
    }
    return false;
}
