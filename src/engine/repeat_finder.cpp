// SPDX-License-Identifier: GPL-3.0-or-later
#include "engine/repeat_finder.h"

#include <algorithm>

namespace {
// Twice the most recorded, so that a probe ends soon at an empty slot.
constexpr std::size_t kSlots = 2 * static_cast<std::size_t>(TRepeatFinder::kMaxRecorded);
// 2^19 bits, 64 kB: with 10^4 generations recorded about one lookup in 50
// goes on to the table, with 10^5 one in 6.
constexpr std::size_t kSeenBits = std::size_t{1} << 19;

std::size_t SeenBit(std::uint64_t digest) { return (digest >> 40) & (kSeenBits - 1); }
} // namespace

TRepeatFinder::TRepeatFinder() : slots_(kSlots), seen_(kSeenBits / 64) {}

void TRepeatFinder::Restart(const TPackedBoard& start, const TRuleTable& rules, TTopology topology) {
    start_ = start;
    actions_ = RuleActions(rules);
    topology_ = topology;
    // The tracker keeps a few states in a vector of its own; a restart, not a
    // generation, allocates it.
    tracker_.emplace(start, rules, topology);
    // The last run's stamps lie below the new base; once the base would wrap
    // they could look live again, so the table is cleared instead.
    const auto span = static_cast<std::uint32_t>(kMaxRecorded + 1);
    if (base_ > UINT32_MAX - 2 * span) {
        std::fill(slots_.begin(), slots_.end(), TSlot{});
        base_ = 0;
    }
    base_ += span;
    std::fill(seen_.begin(), seen_.end(), 0);
    recorded_ = 0;
    generation_ = 0;
    onCycleFrom_ = 0;
    fate_ = {};
    Pend(PackedDigest(start));
}

bool TRepeatFinder::Observe(const TPackedBoard& next, std::uint64_t digest) {
    if (pending_) Record(*pending_, generation_);
    pending_.reset();
    ++generation_;
    if (const auto earlier = Find(digest, next)) {
        Found(next, *earlier, generation_ - *earlier);
        onCycleFrom_ = *earlier;
        return true;
    }
    if (tracker_->Observe(next)) {
        Found(next, 0, tracker_->Period());
        onCycleFrom_ = generation_;
        return true;
    }
    if (recorded_ < kMaxRecorded) Pend(digest);
    return false;
}

// The table is too big for the cache: its slot is fetched now and written
// at the next generation, so that writing it does not wait for memory.
void TRepeatFinder::Pend(std::uint64_t digest) {
    pending_ = digest;
    __builtin_prefetch(&slots_[digest & (slots_.size() - 1)], 1);
}

void TRepeatFinder::Found(const TPackedBoard& state, std::int64_t transient, std::int64_t period) {
    // `state` is on the cycle; so is the empty board only when it stays empty.
    fate_ = {TFateKind::Oscillates, transient, period};
    if (period == 1) fate_.kind = IsEmpty(state) ? TFateKind::Dies : TFateKind::Still;
}

std::optional<std::int64_t> TRepeatFinder::Find(std::uint64_t digest, const TPackedBoard& state) const {
    const std::size_t bit = SeenBit(digest);
    if ((seen_[bit / 64] >> (bit % 64) & 1U) == 0) return std::nullopt;
    const std::size_t mask = slots_.size() - 1;
    const auto tag = static_cast<std::uint32_t>(digest >> 32);
    for (std::size_t at = digest & mask; Live(slots_[at]); at = (at + 1) & mask) {
        if (slots_[at].tag != tag) continue;
        // Equal digests only suggest equal states: step to the earlier one.
        const std::uint32_t generation = slots_[at].stamp - base_;
        TPackedBoard earlier = start_;
        for (std::uint32_t step = 0; step < generation; ++step) StepPacked(earlier, actions_, topology_);
        if (SameStateInFull(earlier, state)) return generation;
    }
    return std::nullopt;
}

void TRepeatFinder::Record(std::uint64_t digest, std::int64_t generation) {
    const std::size_t mask = slots_.size() - 1;
    std::size_t at = digest & mask;
    while (Live(slots_[at])) at = (at + 1) & mask;
    slots_[at] = {static_cast<std::uint32_t>(digest >> 32), base_ + static_cast<std::uint32_t>(generation)};
    const std::size_t bit = SeenBit(digest);
    seen_[bit / 64] |= std::uint64_t{1} << (bit % 64);
    ++recorded_;
}
