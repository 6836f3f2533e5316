// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <cstdint>
#include <vector>

#include "engine/board_state.h"
#include "engine/packed_board.h"
#include "engine/rule_actions.h"

// Where a bounded board ends up. It has finitely many states, so every run
// ends in a cycle: the least T >= 0 and P > 0 with state(T) = state(T + P).
// A state is every cell's value, not the generation counter.
enum class TFateKind {
    None,       // no repeat within the generations examined
    Dies,       // state(T) has every cell 0, and stays so
    Still,      // P = 1
    Oscillates, // P > 1
};

struct TFate {
    TFateKind kind = TFateKind::None;
    std::int64_t transient = 0; // T; 0 for None
    std::int64_t period = 0;    // P; 0 for None
};

// Watches a run generation after generation and confirms a repeat by comparing
// whole states. Brent's schedule keeps one earlier state to compare with
// (replaced at generations 2^k - 1) and finds the least period exactly, at the
// latest by generation 2 max(T, P) + P; a digest per generation then locates
// T. Per generation it costs one digest and, only when the digests agree, one
// comparison of states.
class TFateTracker {
public:
    TFateTracker(const TPackedBoard& start, const TRuleTable& rules);

    // The state one generation after the last one observed (the first time,
    // after `start`). True once a repeat is confirmed; then call no more.
    bool Observe(const TPackedBoard& next);

    bool Repeats() const { return period_ > 0; }
    // Generations observed so far.
    std::int64_t Generation() const { return generation_; }
    // Once Repeats(): the least period, and a generation already on the cycle.
    std::int64_t Period() const { return period_; }
    std::int64_t OnCycle() const { return savedGeneration_; }

    // The exact fate among the generations observed. After a confirmed repeat
    // it locates T; otherwise it looks for any repeat Brent's schedule had not
    // reached yet, so that None means no state up to Generation() repeats.
    // Steps again from the nearest kept state, at most Generation() steps.
    TFate Fate() const;

private:
    struct TCheckpoint {
        std::int64_t generation;
        TPackedBoard state;
    };
    TPackedBoard StateAt(std::int64_t generation) const;
    TFate Classify(std::int64_t transient, std::int64_t period) const;
    TFate FateOfCycle() const;
    TFate FirstRepeat() const;

    TRuleActions actions_;
    // States at generations 0 and 2^k - 1; the last is the one compared with.
    std::vector<TCheckpoint> checkpoints_;
    std::vector<std::uint64_t> digests_; // of every generation observed, from 0
    std::int64_t generation_ = 0;
    std::int64_t savedGeneration_ = 0;
    std::int64_t power_ = 1;
    std::int64_t period_ = 0;
};
