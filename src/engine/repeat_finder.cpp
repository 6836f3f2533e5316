// SPDX-License-Identifier: GPL-3.0-or-later
#include "engine/repeat_finder.h"

namespace {
constexpr std::size_t kFirstSlots = std::size_t{1} << 12;
}

void TRepeatFinder::Restart(const TPackedBoard& start, const TRuleTable& rules) {
    start_ = start;
    actions_ = RuleActions(rules);
    tracker_.emplace(start, rules);
    if (slots_.empty()) slots_.resize(kFirstSlots);
    ++epoch_;
    recorded_ = 0;
    generation_ = 0;
    fate_ = {};
    Record(PackedDigest(start), 0);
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
    if (recorded_ < kMaxRecorded) Record(digest, generation_);
    return false;
}

void TRepeatFinder::Found(const TPackedBoard& state, std::int64_t transient, std::int64_t period) {
    // `state` is on the cycle; so is the empty board only when it stays empty.
    fate_ = {TFateKind::Oscillates, transient, period};
    if (period == 1) fate_.kind = IsEmpty(state) ? TFateKind::Dies : TFateKind::Still;
}

std::optional<std::int64_t> TRepeatFinder::Find(std::uint64_t digest, const TPackedBoard& state) const {
    const std::size_t mask = slots_.size() - 1;
    for (std::size_t at = digest & mask; slots_[at].epoch == epoch_; at = (at + 1) & mask) {
        if (slots_[at].digest != digest) continue;
        // Equal digests only suggest equal states: step to the earlier one.
        TPackedBoard earlier = start_;
        for (std::uint32_t step = 0; step < slots_[at].generation; ++step) StepPacked(earlier, actions_);
        if (SameStateInFull(earlier, state)) return slots_[at].generation;
    }
    return std::nullopt;
}

void TRepeatFinder::Record(std::uint64_t digest, std::int64_t generation) {
    if (2 * (recorded_ + 1) > static_cast<std::int64_t>(slots_.size())) Grow();
    const std::size_t mask = slots_.size() - 1;
    std::size_t at = digest & mask;
    while (slots_[at].epoch == epoch_) at = (at + 1) & mask;
    slots_[at] = {digest, static_cast<std::uint32_t>(generation), epoch_};
    ++recorded_;
}

void TRepeatFinder::Grow() {
    std::vector<TSlot> old(slots_.size() * 2);
    old.swap(slots_);
    const std::size_t mask = slots_.size() - 1;
    for (const TSlot& slot : old) {
        if (slot.epoch != epoch_) continue;
        std::size_t at = slot.digest & mask;
        while (slots_[at].epoch == epoch_) at = (at + 1) & mask;
        slots_[at] = slot;
    }
}
