// SPDX-License-Identifier: GPL-3.0-or-later
#include "engine/fate.h"

#include <algorithm>
#include <unordered_map>

TFateTracker::TFateTracker(const TPackedBoard& start, const TRuleTable& rules) : actions_(RuleActions(rules)) {
    checkpoints_.push_back({0, start});
}

bool TFateTracker::Observe(const TPackedBoard& next) {
    ++generation_;
    const TCheckpoint& saved = checkpoints_.back();
    if (SameState(next, saved.state)) {
        period_ = generation_ - saved.generation;
        return true;
    }
    if (generation_ - saved.generation == power_) {
        checkpoints_.push_back({generation_, next});
        power_ *= 2;
    }
    return false;
}

TFate TFateTracker::Classify(const TPackedBoard& first, std::int64_t transient, std::int64_t period) const {
    TFate fate{TFateKind::Oscillates, transient, period};
    if (period == 1) fate.kind = IsEmpty(first) ? TFateKind::Dies : TFateKind::Still;
    return fate;
}

bool TFateTracker::OnCycle(TPackedBoard state) const {
    const TPackedBoard start = state;
    for (std::int64_t step = 0; step < period_; ++step) StepPacked(state, actions_);
    return SameState(start, state);
}

TFate TFateTracker::FateOfCycle() const {
    // Being on the cycle holds from T on and nowhere before: find the first
    // kept state on it by bisection, then step from the one before in lockstep
    // with a copy a period ahead until the two meet.
    std::size_t low = 0;                         // the first kept state might be on the cycle
    std::size_t high = checkpoints_.size() - 1;  // the last one is
    while (low < high) {
        const std::size_t middle = (low + high) / 2;
        if (OnCycle(checkpoints_[middle].state)) {
            high = middle;
        } else {
            low = middle + 1;
        }
    }
    if (low == 0) return Classify(checkpoints_[0].state, 0, period_);
    TPackedBoard early = checkpoints_[low - 1].state;
    std::int64_t transient = checkpoints_[low - 1].generation;
    TPackedBoard late = early;
    for (std::int64_t step = 0; step < period_; ++step) StepPacked(late, actions_);
    while (!SameState(early, late)) {
        StepPacked(early, actions_);
        StepPacked(late, actions_);
        ++transient;
    }
    return Classify(early, transient, period_);
}

TFate TFateTracker::FirstRepeat() const {
    // The first generation whose state was seen before is T + P, and the
    // earlier one is T. Digests propose, whole states decide.
    std::vector<std::uint64_t> digests;
    digests.reserve(static_cast<std::size_t>(generation_) + 1);
    TPackedBoard state = checkpoints_[0].state;
    for (std::int64_t at = 0; at <= generation_; ++at) {
        digests.push_back(PackedDigest(state));
        if (at < generation_) StepPacked(state, actions_);
    }
    std::unordered_map<std::uint64_t, std::vector<std::int64_t>> seen;
    for (std::int64_t at = 0; at <= generation_; ++at) {
        std::vector<std::int64_t>& same = seen[digests[static_cast<std::size_t>(at)]];
        for (const std::int64_t earlier : same) {
            const auto from = std::find_if(checkpoints_.rbegin(), checkpoints_.rend(),
                                           [earlier](const TCheckpoint& kept) { return kept.generation <= earlier; });
            TPackedBoard first = from->state;
            for (std::int64_t step = from->generation; step < earlier; ++step) StepPacked(first, actions_);
            TPackedBoard again = first;
            for (std::int64_t step = earlier; step < at; ++step) StepPacked(again, actions_);
            if (SameState(first, again)) return Classify(first, earlier, at - earlier);
        }
        same.push_back(at);
    }
    return TFate{};
}

TFate TFateTracker::Fate() const { return Repeats() ? FateOfCycle() : FirstRepeat(); }
