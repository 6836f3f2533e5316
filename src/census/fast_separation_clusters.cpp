// SPDX-License-Identifier: GPL-3.0-or-later
#include "census/fast_separation_clusters.h"

#include <algorithm>
#include <utility>

#include "census/fast_separation_planes.h"

namespace {

// Two live cells two apart (half of the ring, the other half by symmetry):
// a cell between them sees both. Two clusters come no nearer than that.
constexpr std::array<std::pair<std::int32_t, std::int32_t>, 8> kRingHalf = {
    {{2, -2}, {2, -1}, {2, 0}, {2, 1}, {2, 2}, {1, -2}, {1, 2}, {0, 2}}};

} // namespace

// Flood fill with an explicit stack, touching diagonally as well as along the sides. A label of -1
// doubles as "not visited", so the labels must all be -1 on entry: Unlabel the previous envelope
// before labelling another.
std::int32_t TEnvelopeClusters::Label(const TBitPlanes& envelope) {
    std::int32_t clusters = 0;
    EachLive(envelope, [&](std::int32_t x, std::int32_t y) {
        if (label_[At(x, y)] >= 0) return;
        label_[At(x, y)] = clusters;
        stack_.assign(1, {x, y});
        while (!stack_.empty()) {
            const TCellPoint cell = stack_.back();
            stack_.pop_back();
            for (std::int32_t dx = -1; dx <= 1; ++dx) {
                for (std::int32_t dy = -1; dy <= 1; ++dy) {
                    const std::int32_t nx = cell.x + dx, ny = cell.y + dy;
                    if (nx < 0 || ny < 0 || nx >= kBoardSide || ny >= kBoardSide || label_[At(nx, ny)] >= 0 ||
                        !IsSet(envelope, nx, ny))
                        continue;
                    // Labelled when pushed rather than when popped, so a cell reached from several
                    // neighbours enters the stack once.
                    label_[At(nx, ny)] = clusters;
                    stack_.push_back({nx, ny});
                }
            }
        }
        ++clusters;
    });
    return clusters;
}

void TEnvelopeClusters::Unlabel(const TBitPlanes& envelope) {
    // Clearing costs the envelope's live cells rather than the whole grid, but a different
    // envelope here would leave old labels behind for the next Label.
    EachLive(envelope, [&](std::int32_t x, std::int32_t y) { label_[At(x, y)] = -1; });
}

// Needs the labels of this same envelope. No listed cell is itself in the envelope: it touches
// both clusters, so the fill would have joined them through it.
void TEnvelopeClusters::FindContacts(const TBitPlanes& envelope) {
    contacts_.clear();
    // Several pairs can share a cell between them; this plane keeps it from being listed twice.
    TBitPlanes listed{};
    EachLive(envelope, [&](std::int32_t x, std::int32_t y) {
        const std::int32_t own = label_[At(x, y)];
        for (const auto& [dx, dy] : kRingHalf) {
            const std::int32_t nx = x + dx, ny = y + dy;
            if (nx < 0 || ny < 0 || nx >= kBoardSide || ny >= kBoardSide || label_[At(nx, ny)] < 0 ||
                label_[At(nx, ny)] == own)
                continue;
            // The cells beside both.
            for (std::int32_t cx = std::max(x, nx) - 1; cx <= std::min(x, nx) + 1; ++cx) {
                // The overlap of the two cells' neighbourhoods. For (10, 10) and (12, 11), cx is
                // 11 and cy runs from 10 to 11, giving two cells.
                for (std::int32_t cy = std::max(y, ny) - 1; cy <= std::min(y, ny) + 1; ++cy) {
                    if (cx < 0 || cy < 0 || cx >= kBoardSide || cy >= kBoardSide || IsSet(listed, cx, cy)) continue;
                    SetBit(listed, cx, cy);
                    contacts_.push_back({cx, cy});
                }
            }
        }
    });
}

// Reads the contacts and the labels, so it belongs after FindContacts and before Unlabel. The
// contacts come from the envelope and so serve each of its phases.
bool TEnvelopeClusters::Departs(const TBitPlanes& live, const TBitPlanes& next, const TRuleActions& actions) const {
    return std::any_of(contacts_.begin(), contacts_.end(),
                       [&](const TCellPoint& cell) { return CellDeparts(live, next, cell.x, cell.y, actions); });
}

// Tallies the live neighbours per cluster, then applies the rule to each tally by itself. With
// birth on 3 but not on 4, three neighbours of one cluster and one of another leave a dead cell
// dead on the board, yet the first cluster alone would fill it, so the answer is true.
bool TEnvelopeClusters::CellDeparts(const TBitPlanes& live, const TBitPlanes& next, std::int32_t x, std::int32_t y,
                                    const TRuleActions& actions) const {
    if (x < 0 || y < 0 || x >= kBoardSide || y >= kBoardSide) return false;
    // Room for eight neighbours of different clusters and the cell's own; counts[i] belongs to
    // labels[i].
    std::array<std::int32_t, 9> labels{};
    std::array<std::int32_t, 9> counts{};
    std::size_t seen = 0;
    for (std::int32_t dx = -1; dx <= 1; ++dx) {
        for (std::int32_t dy = -1; dy <= 1; ++dy) {
            const std::int32_t nx = x + dx, ny = y + dy;
            if ((dx == 0 && dy == 0) || nx < 0 || ny < 0 || nx >= kBoardSide || ny >= kBoardSide ||
                !IsSet(live, nx, ny))
                continue;
            const std::int32_t label = label_[At(nx, ny)];
            std::size_t i = 0;
            while (i < seen && labels[i] != label) ++i;
            if (i == seen) labels[seen++] = label;
            ++counts[i];
        }
    }
    const std::int32_t here = label_[At(x, y)];
    const bool liveHere = IsSet(live, x, y);
    // A live cell is its cluster's even with none of it around.
    if (liveHere && std::find(labels.begin(), labels.begin() + static_cast<std::ptrdiff_t>(seen), here) ==
                        labels.begin() + static_cast<std::ptrdiff_t>(seen))
        labels[seen++] = here;
    for (std::size_t i = 0; i < seen; ++i) {
        const bool mine = here == labels[i];
        // To a cluster run alone, another cluster's live cell is dead, so the birth rule applies
        // to it.
        const std::uint32_t rule = mine && liveHere ? actions.keep : actions.birth;
        const bool alone = ((rule >> counts[i]) & 1U) != 0;
        // A live cell in `next` counts only for the cluster whose label it has; for the others it
        // should be dead.
        if (alone != (mine && IsSet(next, x, y))) return true;
    }
    return false;
}
