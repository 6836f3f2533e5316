// SPDX-License-Identifier: GPL-3.0-or-later
#include "engine/fate.h"

#include <algorithm>

const char* FateName(TFateKind kind) {
    switch (kind) {
    case TFateKind::Dies:
        return "dies";
    case TFateKind::Still:
        return "still";
    case TFateKind::Oscillates:
        return "oscillates";
    case TFateKind::None:
        break;
    }
    return "none";
}

std::optional<TFateKind> FateOfName(std::string_view name) {
    for (const TFateKind kind : {TFateKind::Dies, TFateKind::Still, TFateKind::Oscillates, TFateKind::None}) {
        if (name == FateName(kind)) return kind;
    }
    return std::nullopt;
}

TFateTracker::TFateTracker(const TPackedBoard& start, const TRuleTable& rules, TTopology topology)
    : actions_(RuleActions(rules)), topology_(topology) {
    // One state per power of two of a 64-bit generation at most: observing
    // never allocates.
    checkpoints_.reserve(64);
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
    for (std::int64_t step = 0; step < period_; ++step) StepPacked(state, actions_, topology_);
    return SameState(start, state);
}

TFate TFateTracker::FateOfCycle() const {
    // Being on the cycle holds from T on and nowhere before: find the first
    // kept state on it by bisection, then step from the one before in lockstep
    // with a copy a period ahead until the two meet.
    std::size_t low = 0;                        // the first kept state might be on the cycle
    std::size_t high = checkpoints_.size() - 1; // the last one is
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
    for (std::int64_t step = 0; step < period_; ++step) StepPacked(late, actions_, topology_);
    while (!SameState(early, late)) {
        StepPacked(early, actions_, topology_);
        StepPacked(late, actions_, topology_);
        ++transient;
    }
    return Classify(early, transient, period_);
}

bool TFateTracker::SameStates(std::int64_t earlier, std::int64_t later) const {
    const auto from = std::find_if(checkpoints_.rbegin(), checkpoints_.rend(),
                                   [earlier](const TCheckpoint& kept) { return kept.generation <= earlier; });
    TPackedBoard first = from->state;
    for (std::int64_t step = from->generation; step < earlier; ++step) StepPacked(first, actions_, topology_);
    TPackedBoard again = first;
    for (std::int64_t step = earlier; step < later; ++step) StepPacked(again, actions_, topology_);
    return SameState(first, again);
}

TFate TFateTracker::FirstRepeat() const {
    // The first generation whose state was seen before is T + P, and the
    // earlier one is T. Digests propose, whole states decide: generations
    // sorted by digest, each group of equal digests tried from its second
    // member on, groups in the order of their second member.
    std::vector<std::pair<std::uint64_t, std::int64_t>> byDigest;
    byDigest.reserve(static_cast<std::size_t>(generation_) + 1);
    TPackedBoard state = checkpoints_[0].state;
    for (std::int64_t at = 0; at <= generation_; ++at) {
        byDigest.emplace_back(PackedDigest(state), at);
        if (at < generation_) StepPacked(state, actions_, topology_);
    }
    std::sort(byDigest.begin(), byDigest.end());
    std::vector<std::pair<std::int64_t, std::size_t>> groups; // (second member, first index)
    for (std::size_t first = 0, end = 0; first < byDigest.size(); first = end) {
        for (end = first + 1; end < byDigest.size() && byDigest[end].first == byDigest[first].first;) ++end;
        if (end - first > 1) groups.emplace_back(byDigest[first + 1].second, first);
    }
    std::sort(groups.begin(), groups.end());
    TFate best;
    std::int64_t bestLater = generation_ + 1;
    for (const auto& [second, first] : groups) {
        if (second >= bestLater) break;
        const std::uint64_t digest = byDigest[first].first;
        for (std::size_t later = first + 1; later < byDigest.size() && byDigest[later].first == digest; ++later) {
            const std::int64_t at = byDigest[later].second;
            if (at >= bestLater) break;
            for (std::size_t earlier = first; earlier < later && at < bestLater; ++earlier) {
                if (!SameStates(byDigest[earlier].second, at)) continue;
                bestLater = at;
                best = {TFateKind::Oscillates, byDigest[earlier].second, at - byDigest[earlier].second};
            }
        }
    }
    if (best.period == 0) return best;
    TPackedBoard first = checkpoints_[0].state;
    for (std::int64_t step = 0; step < best.transient && best.period == 1; ++step)
        StepPacked(first, actions_, topology_);
    return Classify(first, best.transient, best.period);
}

TFate TFateTracker::Fate() const { return Repeats() ? FateOfCycle() : FirstRepeat(); }
