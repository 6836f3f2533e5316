// SPDX-License-Identifier: GPL-3.0-or-later
#include "document/fate_watch.h"

TFateWatch::TFateWatch(const TBoardDocument& document) : document_(document) { Restart(); }

TFate TFateWatch::Fate() const {
    const std::uint64_t published = published_.load();
    TFate fate;
    fate.kind = static_cast<TFateKind>(published & 3U);
    fate.period = static_cast<std::int64_t>(published >> 2);
    return fate;
}

void TFateWatch::ObserveRun(const TPackedBoard& next) { Observe(next); }

void TFateWatch::CellEdited(std::int32_t, std::int32_t) { Restart(); }

void TFateWatch::CellsEdited() { Restart(); }

void TFateWatch::GenerationStepped() { Observe(PackBoard(document_.Board().cells)); }

// The end of a run replaces the board by the run's last generation, which
// goes on from the states seen; anything else starts over.
void TFateWatch::BoardReplaced() {
    const TBoardState& board = document_.Board();
    if (board.rules != rules_ || !SameStateInFull(PackBoard(board.cells), last_)) Restart();
}

void TFateWatch::RulesChanged() { Restart(); }

void TFateWatch::Restart() {
    last_ = PackBoard(document_.Board().cells);
    rules_ = document_.Board().rules;
    finder_.Restart(last_, rules_);
    Publish();
}

void TFateWatch::Observe(const TPackedBoard& next) {
    last_ = next;
    if (!finder_.Repeats() && finder_.Observe(next)) Publish();
}

void TFateWatch::Publish() {
    const TFate& fate = finder_.Fate();
    published_.store(static_cast<std::uint64_t>(fate.kind) | static_cast<std::uint64_t>(fate.period) << 2);
}
