// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <cstdint>
#include <optional>
#include <string_view>
#include <vector>

#include "engine/board_state.h"
#include "engine/packed_board.h"
#include "engine/rule_actions.h"
#include "engine/topology.h"

// Where a bounded board (walled or a torus) ends up. It has finitely many states, so every run
// ends in a cycle: the least T >= 0 and P > 0 with state(T) = state(T + P).
// A state is every cell's value, not the generation counter.
enum class TFateKind {
    None,       // no repeat within the generations examined
    Dies,       // state(T) has every cell 0, and stays so
    Still,      // P = 1
    Oscillates, // P > 1
};

// "dies", "still", "oscillates", "none": the names every front end writes.
const char* FateName(TFateKind kind);
std::optional<TFateKind> FateOfName(std::string_view name);

struct TFate {
    TFateKind kind = TFateKind::None;
    std::int64_t transient = 0; // T; 0 for None
    std::int64_t period = 0;    // P; 0 for None
};

// Watches a run generation after generation and confirms a repeat by comparing
// whole states. Brent's schedule keeps one earlier state to compare with
// (replaced at generations 2^k - 1) and finds the least period exactly, at the
// latest by generation 2 max(T, P) + P. Per generation it costs one
// comparison of states, which on a changing board stops at the first word; a
// window that steps its record packs each generation with PackBoard (well
// under a step) to feed it, and starts a new tracker after any edit.
class TFateTracker {
public:
    TFateTracker(const TPackedBoard& start, const TRuleTable& rules, TTopology topology);

    // The state one generation after the last one observed (the first time,
    // after `start`). True once a repeat is confirmed; then call no more.
    bool Observe(const TPackedBoard& next);

    bool Repeats() const { return period_ > 0; }
    // Generations observed so far.
    std::int64_t Generation() const { return generation_; }
    // Once Repeats(): the least period.
    std::int64_t Period() const { return period_; }

    // The exact fate among the generations observed. After a confirmed repeat
    // it locates T from the states it kept, stepping about 7 P + T more;
    // otherwise it steps the run once more, this time with a digest of every
    // state, to find any repeat Brent's schedule had not reached yet, so that
    // None means no state up to Generation() repeats.
    TFate Fate() const;

private:
    struct TCheckpoint {
        std::int64_t generation;
        TPackedBoard state;
    };
    TFate Classify(const TPackedBoard& first, std::int64_t transient, std::int64_t period) const;
    TFate FateOfCycle() const;
    TFate FirstRepeat() const;
    bool OnCycle(TPackedBoard state) const;
    bool SameStates(std::int64_t earlier, std::int64_t later) const;

    TRuleActions actions_;
    TTopology topology_;
    // States at generations 0 and 2^k - 1; the last is the one compared with.
    std::vector<TCheckpoint> checkpoints_;
    std::int64_t generation_ = 0;
    std::int64_t power_ = 1;
    std::int64_t period_ = 0;
};
