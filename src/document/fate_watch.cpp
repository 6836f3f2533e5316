// SPDX-License-Identifier: GPL-3.0-or-later
#include "document/fate_watch.h"

// Looks for a repeat ahead of the board, and publishes the fate once the shown board has caught up
// with the cycle. Restart takes a fresh copy of the document's game and searches on from it; steps
// come through Observe, which feeds the finder only beyond that search. Both end in Publish.
TFateWatch::TFateWatch(const TBoardDocument& document) : document_(document) { Restart(); }

TFate TFateWatch::Fate() const {
    const std::uint64_t published = published_.load();
    TFate fate;
    // The low two bits hold the kind: kind 3 with period 2 is stored as 2 * 4 + 3 = 11.
    fate.kind = static_cast<TFateKind>(published & 3U);
    fate.period = static_cast<std::int64_t>(published >> 2);
    return fate;
}

void TFateWatch::ObserveRun(const TPackedBoard& next, std::uint64_t digest) {
    Observe(next, [digest] { return digest; });
}

void TFateWatch::ObserveRun(const TPackedBoard& next) {
    Observe(next, [&next] { return PackedDigest(next); });
}

void TFateWatch::CellEdited(std::int32_t, std::int32_t) { Restart(); }

void TFateWatch::CellsEdited() { Restart(); }

void TFateWatch::GenerationStepped() {
    const TPackedBoard next = PackBoard(document_.Board().cells);
    ObserveRun(next);
}

// The end of a run replaces the board by the run's last generation, which
// goes on from the states seen; anything else starts over.
void TFateWatch::BoardReplaced() {
    const TBoardState& board = document_.Board();
    if (board.rules != rules_ || document_.Topology() != topology_ || !SameStateInFull(PackBoard(board.cells), last_)) {
        Restart();
    }
}

void TFateWatch::RulesChanged() { Restart(); }

void TFateWatch::TopologyChanged() { Restart(); }

void TFateWatch::Restart() {
    last_ = PackBoard(document_.Board().cells);
    rules_ = document_.Board().rules;
    topology_ = document_.Topology();
    shown_ = 0;
    finder_.Restart(last_, rules_, topology_);
    const TRuleActions actions = RuleActions(rules_);
    // A copy is stepped, so last_ stays the state on the board.
    TPackedBoard ahead = last_;
    while (!finder_.Repeats() && finder_.Generation() < kLookAhead) {
        StepPacked(ahead, actions, topology_);
        finder_.Observe(ahead);
    }
    Publish();
}

// Generations the look-ahead has seen already are only counted.
template <class TDigest> void TFateWatch::Observe(const TPackedBoard& next, TDigest digest) {
    last_ = next;
    ++shown_;
    // After a look-ahead of 1000 generations without a repeat, generation 1001 is the first one
    // digested.
    if (!finder_.Repeats() && shown_ > finder_.Generation()) finder_.Observe(next, digest());
    Publish();
}

void TFateWatch::Publish() {
    std::uint64_t published = 0;
    // For a cycle entered at generation 5, generation 4 still publishes 0.
    if (finder_.Repeats() && shown_ >= finder_.OnCycleFrom()) {
        const TFate& fate = finder_.Fate();
        published = static_cast<std::uint64_t>(fate.kind) | static_cast<std::uint64_t>(fate.period) << 2;
    }
    published_.store(published);
}
