// SPDX-License-Identifier: GPL-3.0-or-later
#include "engine/repeat_finder.h"

void TRepeatFinder::Restart(const TPackedBoard& start, const TRuleTable& rules) {
    start_ = start;
    actions_ = RuleActions(rules);
    tracker_.emplace(start, rules);
    table_.Restart();
    generation_ = 0;
    fate_ = {};
    table_.Record(PackedDigest(start), 0);
}

bool TRepeatFinder::Observe(const TPackedBoard& next) {
    ++generation_;
    const std::uint64_t digest = PackedDigest(next);
    if (const auto earlier = Find(digest, next)) {
        Found(next, *earlier, generation_ - *earlier);
        return true;
    }
    if (tracker_->Observe(next)) {
        Found(next, 0, tracker_->Period());
        return true;
    }
    if (table_.Recorded() < kMaxRecorded) table_.Record(digest, generation_);
    return false;
}

void TRepeatFinder::Found(const TPackedBoard& state, std::int64_t transient, std::int64_t period) {
    // `state` is on the cycle; so is the empty board only when it stays empty.
    fate_ = {TFateKind::Oscillates, transient, period};
    if (period == 1) fate_.kind = IsEmpty(state) ? TFateKind::Dies : TFateKind::Still;
}

std::optional<std::int64_t> TRepeatFinder::Find(std::uint64_t digest, const TPackedBoard& state) const {
    return table_.Find(digest, [&](std::int64_t generation) {
        // Equal digests only suggest equal states: step to the earlier one.
        TPackedBoard earlier = start_;
        for (std::int64_t step = 0; step < generation; ++step) StepPacked(earlier, actions_);
        return SameStateInFull(earlier, state);
    });
}
