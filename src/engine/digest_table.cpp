// SPDX-License-Identifier: GPL-3.0-or-later
#include "engine/digest_table.h"

#include <algorithm>
#include <bit>

TDigestTable::TDigestTable(std::size_t firstSlots) : firstSlots_(std::bit_ceil(std::max<std::size_t>(firstSlots, 2))) {}

void TDigestTable::Restart() {
    if (slots_.empty()) slots_.resize(firstSlots_);
    if (++epoch_ == 0) {
        // After 2^32 restarts the epochs come round again: empty the table for real.
        std::fill(slots_.begin(), slots_.end(), TSlot{});
        epoch_ = 1;
    }
    recorded_ = 0;
}

void TDigestTable::Record(std::uint64_t digest, std::int64_t generation) {
    if (2 * (recorded_ + 1) > static_cast<std::int64_t>(slots_.size())) Grow();
    const std::size_t mask = slots_.size() - 1;
    std::size_t at = digest & mask;
    while (slots_[at].epoch == epoch_) at = (at + 1) & mask;
    slots_[at] = {digest, static_cast<std::uint32_t>(generation), epoch_};
    ++recorded_;
}

void TDigestTable::Grow() {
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
