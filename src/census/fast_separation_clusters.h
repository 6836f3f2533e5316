// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <vector>

#include "engine/apgcode.h"
#include "engine/board_state.h"
#include "engine/packed_board.h"
#include "engine/rule_actions.h"

// The touching clusters of a cycle's envelope (its cells live in some phase)
// for the census's fast object separation, and the cells where two of them
// could meet. Without birth on 0 a cluster runs alone as on the board unless
// such a cell has live neighbours of two clusters in one phase.
class TEnvelopeClusters {
public:
    TEnvelopeClusters() { label_.fill(-1); }

    // Labels the envelope's touching clusters 0, 1, ...; every other cell
    // stays -1. Returns how many there are.
    std::int32_t Label(const TBitPlanes& envelope);
    // Sets the labels of `envelope`, the one labelled, back to -1.
    void Unlabel(const TBitPlanes& envelope);
    // The cluster of a cell of the labelled envelope.
    std::int32_t LabelAt(std::int32_t x, std::int32_t y) const { return label_[At(x, y)]; }

    // Lists the cells with live neighbours of two clusters in the envelope:
    // in any one phase, only they can have live neighbours of two clusters.
    void FindContacts(const TBitPlanes& envelope);
    bool HasContacts() const { return !contacts_.empty(); }
    // Whether some cluster, run alone from `live` for one generation, would
    // not be `next` within it. Only a cell with live neighbours of two
    // clusters can tell, so only the contacts are looked at: elsewhere a cell
    // sees its own cluster alone, or no live cell, where without birth on 0
    // it stays dead on the board too, or it would have touched the cells that
    // made it live.
    bool Departs(const TBitPlanes& live, const TBitPlanes& next, const TRuleActions& actions) const;

private:
    // Column by column, as EachLive goes.
    static std::size_t At(std::int32_t x, std::int32_t y) { return static_cast<std::size_t>(x * kBoardSide + y); }
    // Whether the cell at (x, y) of a cluster's run alone differs from the
    // board's, for a cluster among its live neighbours.
    bool CellDeparts(const TBitPlanes& live, const TBitPlanes& next, std::int32_t x, std::int32_t y,
                     const TRuleActions& actions) const;

    std::array<std::int32_t, static_cast<std::size_t>(kBoardSide* kBoardSide)> label_;
    std::vector<TCellPoint> stack_;
    std::vector<TCellPoint> contacts_;
};
