// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <cstdint>
#include <optional>
#include <vector>

#include "engine/fate.h"
#include "engine/packed_board.h"
#include "engine/rule_actions.h"
#include "engine/topology.h"

// Finds the first generation of a run that repeats an earlier one, as the run
// goes: a digest of every state goes into a table, and a digest seen before is
// confirmed by stepping the start to the earlier generation and comparing the
// whole states. Past kMaxRecorded generations the table is full and a
// TFateTracker (fed all along) confirms the repeat instead, later but exact in
// its period. The table is allocated whole with the finder and never grows,
// so observing a generation allocates nothing; a restart reuses it without
// clearing it.
class TRepeatFinder {
public:
    static constexpr std::int64_t kMaxRecorded = std::int64_t{1} << 18;

    TRepeatFinder();

    void Restart(const TPackedBoard& start, const TRuleTable& rules, TTopology topology);
    // The state one generation after the last one observed, with its
    // PackedDigest when the caller has it already. True once a repeat is
    // known; then call no more until the next restart.
    bool Observe(const TPackedBoard& next) { return Observe(next, PackedDigest(next)); }
    bool Observe(const TPackedBoard& next, std::uint64_t digest);

    bool Repeats() const { return fate_.kind != TFateKind::None; }
    // Once Repeats(): Dies, Still or Oscillates with the least period. The
    // transient is exact when the table found the repeat, otherwise 0.
    const TFate& Fate() const { return fate_; }
    // Once Repeats(): a generation known to be on the cycle, and every one
    // after it is: T when the table found the repeat, else where the tracker did.
    std::int64_t OnCycleFrom() const { return onCycleFrom_; }
    std::int64_t Generation() const { return generation_; }

private:
    // Eight bytes, so that the table stays small: half of the digest picks
    // the slot, the other half is kept to tell digests apart. A stamp is the
    // generation plus the restart's base; stamps below the base are empty.
    struct TSlot {
        std::uint32_t tag = 0;
        std::uint32_t stamp = 0;
    };
    // The generation recorded with `digest` whose state equals `state`.
    std::optional<std::int64_t> Find(std::uint64_t digest, const TPackedBoard& state) const;
    void Record(std::uint64_t digest, std::int64_t generation);
    void Pend(std::uint64_t digest);
    bool Live(const TSlot& slot) const { return slot.stamp - base_ < static_cast<std::uint32_t>(recorded_); }
    void Found(const TPackedBoard& state, std::int64_t transient, std::int64_t period);

    TPackedBoard start_{};
    TRuleActions actions_{};
    TTopology topology_{}; // Restart's
    std::optional<TFateTracker> tracker_;
    std::vector<TSlot> slots_;
    // A bit per digest's slot in a smaller space, small enough to stay in
    // the cache: the table, which is not, is read only where it is set.
    std::vector<std::uint64_t> seen_;
    // The digest of the last generation observed, recorded with the next.
    std::optional<std::uint64_t> pending_;
    std::uint32_t base_ = 0;
    std::int64_t recorded_ = 0;
    std::int64_t generation_ = 0;
    std::int64_t onCycleFrom_ = 0;
    TFate fate_{};
};
