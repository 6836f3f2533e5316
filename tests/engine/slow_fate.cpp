// SPDX-License-Identifier: GPL-3.0-or-later
#include "slow_fate.h"

#include <algorithm>
#include <string>
#include <unordered_map>

#include "engine/generation.h"
#include "engine/live_cells.h"

namespace {

// The whole state, compact: a bit per cell for the live ones, then every
// other nonzero cell with its index and value.
std::string StateKey(const TCellGrid& cells) {
    // Eight cells share a byte, so the cell count must be a multiple of eight: 96 by 96 cells take
    // 1152 bytes.
    std::string key(cells.size() / 8, '\0');
    for (std::size_t at = 0; at < cells.size(); ++at) {
        if (cells[at] == cellAlive) {
            key[at / 8] = static_cast<char>(key[at / 8] | 1 << (at % 8));
        } else if (cells[at] != cellDead) {
            // Fixed-width pairs in index order after a fixed-length bitmap mean two keys match
            // only when the grids do.
            key.append(reinterpret_cast<const char*>(&at), sizeof at);
            key.append(reinterpret_cast<const char*>(&cells[at]), sizeof cells[at]);
        }
    }
    return key;
}

} // namespace

TFateAnalysis SlowFate(TBoardState board, std::int64_t budget, TTopology topology) {
    TFateAnalysis slow;
    std::unordered_map<std::string, std::int64_t> seen;
    for (std::int64_t t = 0;; ++t) {
        // Only cells enter the key; a generation counter would keep states from ever repeating.
        // emplace leaves an existing entry alone, so `first` holds the earliest time: a state seen
        // at 0 and again at 2 has period 2.
        const auto [first, fresh] = seen.emplace(StateKey(board.cells), t);
        if (!fresh) {
            const std::int64_t period = t - first->second;
            const bool empty = std::all_of(board.cells.begin(), board.cells.end(), [](auto v) { return v == 0; });
            slow.fate = {period > 1 ? TFateKind::Oscillates
                         : empty    ? TFateKind::Dies
                                    : TFateKind::Still,
                         first->second, period};
            break;
        }
        slow.populations.push_back(CountLive(board.cells));
        slow.generations = t;
        // Tested after recording and before stepping, so a run without a repeat has budget + 1
        // populations and leaves `fate` at its default.
        if (t == budget) break;
        StepGeneration(board, board.rules, topology);
    }
    return slow;
}
