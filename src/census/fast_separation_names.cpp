// SPDX-License-Identifier: GPL-3.0-or-later
#include "census/fast_separation_names.h"

#include <algorithm>
#include <cstdint>

#include "engine/board_state.h"

// Finds a cluster's name through a key that ignores where its phases lie and in which order they
// come, and calls ApgCode only when the key is new. Each phase becomes a string of offsets from
// its own box's corner, and the sorted strings are joined. The returned reference points into the
// kept names, so it lasts only until a later call empties them.
const std::string& TCycleNames::Name(const std::vector<std::vector<TCellPoint>>& phases, std::size_t own) {
    constexpr std::size_t kMostKeyBytes = std::size_t{1} << 26; // kept names, key bytes in all
    shapes_.resize(own);
    for (std::size_t t = 0; t < own; ++t) {
        const std::vector<TCellPoint>& cells = phases[t];
        // Column by column: the first cell is in the leftmost column.
        const std::int32_t left = cells.empty() ? 0 : cells.front().x;
        std::int32_t top = kBoardSide;
        for (const TCellPoint& cell : cells) top = std::min(top, cell.y);
        std::string& shape = shapes_[t];
        shape.resize(2 * cells.size());
        std::size_t at = 0;
        for (const TCellPoint& cell : cells) {
            // Cells (40, 50) and (41, 50) give the bytes 0, 0, 1, 0.
            shape[at++] = static_cast<char>(cell.x - left);
            shape[at++] = static_cast<char>(cell.y - top);
        }
    }
    std::sort(shapes_.begin(), shapes_.begin() + static_cast<std::ptrdiff_t>(own));
    key_.clear();
    for (std::size_t t = 0; t < own; ++t) {
        key_ += shapes_[t];
        // Offsets stay below kBoardSide, so this byte cannot be one of them and marks where a
        // shape ends.
        key_ += '\xff';
    }
    if (const auto known = names_.find(key_); known != names_.end()) return known->second;
    if (keyBytes_ > kMostKeyBytes) {
        names_.clear();
        keyBytes_ = 0;
    }
    keyBytes_ += key_.size();
    spans_.clear();
    for (std::size_t t = 0; t < own; ++t) spans_.emplace_back(phases[t]);
    return names_.emplace(key_, ApgCode(spans_)).first->second;
}
