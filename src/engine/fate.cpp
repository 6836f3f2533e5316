// SPDX-License-Identifier: GPL-3.0-or-later
#include "engine/fate.h"

#include <algorithm>
#include <unordered_map>

TFateTracker::TFateTracker(const TPackedBoard& start, const TRuleTable& rules) : actions_(RuleActions(rules)) {
    checkpoints_.push_back({0, start});
    digests_.push_back(PackedDigest(start));
}

bool TFateTracker::Observe(const TPackedBoard& next) {
    ++generation_;
    const std::uint64_t digest = PackedDigest(next);
    digests_.push_back(digest);
    const auto saved = static_cast<std::size_t>(savedGeneration_);
    if (digest == digests_[saved] && SameState(next, checkpoints_.back().state)) {
        period_ = generation_ - savedGeneration_;
        return true;
    }
    if (generation_ - savedGeneration_ == power_) {
        checkpoints_.push_back({generation_, next});
        savedGeneration_ = generation_;
        power_ *= 2;
    }
    return false;
}

TPackedBoard TFateTracker::StateAt(std::int64_t generation) const {
    const auto from = std::find_if(checkpoints_.rbegin(), checkpoints_.rend(),
                                   [generation](const TCheckpoint& kept) { return kept.generation <= generation; });
    TPackedBoard state = from->state;
    for (std::int64_t at = from->generation; at < generation; ++at) StepPacked(state, actions_);
    return state;
}

TFate TFateTracker::Classify(std::int64_t transient, std::int64_t period) const {
    TFate fate{TFateKind::Oscillates, transient, period};
    if (period == 1) fate.kind = IsEmpty(StateAt(transient)) ? TFateKind::Dies : TFateKind::Still;
    return fate;
}

TFate TFateTracker::FateOfCycle() const {
    // state(t) = state(t + P) holds from T on and nowhere before, and unequal
    // digests prove unequal states: T is no earlier than where the digests
    // first stop agreeing, counted back from the cycle.
    std::int64_t from = savedGeneration_;
    const auto digest = [this](std::int64_t at) { return digests_[static_cast<std::size_t>(at)]; };
    while (from > 0 && digest(from - 1) == digest(from - 1 + period_)) --from;
    // Digests may agree by chance: confirm with whole states, stepping on.
    TPackedBoard early = StateAt(from);
    TPackedBoard late = early;
    for (std::int64_t step = 0; step < period_; ++step) StepPacked(late, actions_);
    while (!SameState(early, late)) {
        StepPacked(early, actions_);
        StepPacked(late, actions_);
        ++from;
    }
    return Classify(from, period_);
}

TFate TFateTracker::FirstRepeat() const {
    // The first generation whose state was seen before is T + P, and the
    // earlier one is T. Digests propose, whole states decide.
    std::unordered_map<std::uint64_t, std::vector<std::int64_t>> seen;
    for (std::int64_t at = 0; at <= generation_; ++at) {
        std::vector<std::int64_t>& same = seen[digests_[static_cast<std::size_t>(at)]];
        for (const std::int64_t earlier : same) {
            const TPackedBoard first = StateAt(earlier);
            TPackedBoard again = first;
            for (std::int64_t step = earlier; step < at; ++step) StepPacked(again, actions_);
            if (SameState(first, again)) return Classify(earlier, at - earlier);
        }
        same.push_back(at);
    }
    return TFate{};
}

TFate TFateTracker::Fate() const { return Repeats() ? FateOfCycle() : FirstRepeat(); }
