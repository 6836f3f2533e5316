// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <cstdint>
#include <optional>
#include <vector>

#include "engine/digest_table.h"
#include "engine/fate.h"
#include "engine/packed_board.h"
#include "engine/rule_actions.h"

// Finds the first generation of a run that repeats an earlier one, as the run
// goes: a digest of every state goes into a table, and a digest seen before is
// confirmed by stepping the start to the earlier generation and comparing the
// whole states. Past kMaxRecorded generations the table stops growing and a
// TFateTracker (fed all along) confirms the repeat instead, later but exact in
// its period. The table grows by doubling, so a run allocates a few dozen
// times at most; a restart reuses it.
class TRepeatFinder {
public:
    static constexpr std::int64_t kMaxRecorded = std::int64_t{1} << 18; // a table of 8 MB at most

    void Restart(const TPackedBoard& start, const TRuleTable& rules);
    // The state one generation after the last one observed. True once a
    // repeat is known; then call no more until the next restart.
    bool Observe(const TPackedBoard& next);

    bool Repeats() const { return fate_.kind != TFateKind::None; }
    // Once Repeats(): Dies, Still or Oscillates with the least period. The
    // transient is exact when the table found the repeat, otherwise 0.
    const TFate& Fate() const { return fate_; }
    std::int64_t Generation() const { return generation_; }

private:
    // The generation recorded with `digest` whose state equals `state`.
    std::optional<std::int64_t> Find(std::uint64_t digest, const TPackedBoard& state) const;
    void Found(const TPackedBoard& state, std::int64_t transient, std::int64_t period);

    TPackedBoard start_{};
    TRuleActions actions_{};
    std::optional<TFateTracker> tracker_;
    TDigestTable table_;
    std::int64_t generation_ = 0;
    TFate fate_{};
};
