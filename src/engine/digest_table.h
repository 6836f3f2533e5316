// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <cstdint>
#include <optional>
#include <vector>

// The generations of a run by the digest of their state, for finding the
// first repeat as the run goes. Equal digests only propose equal states: the
// caller confirms each proposal. Open addressing, at most half full, growing
// by doubling; a restart keeps the memory, so runs after the first long one
// allocate nothing.
class TDigestTable {
public:
    // Allocates nothing until the first restart.
    explicit TDigestTable(std::size_t firstSlots = std::size_t{1} << 12);

    // Forgets every generation; call before the first Record.
    void Restart();
    void Record(std::uint64_t digest, std::int64_t generation);
    // The first recorded generation with `digest` that `same(generation)` confirms.
    template <class TSame> std::optional<std::int64_t> Find(std::uint64_t digest, TSame&& same) const {
        if (slots_.empty()) return std::nullopt;
        const std::size_t mask = slots_.size() - 1;
        for (std::size_t at = digest & mask; slots_[at].epoch == epoch_; at = (at + 1) & mask) {
            if (slots_[at].digest == digest && same(std::int64_t{slots_[at].generation})) return slots_[at].generation;
        }
        return std::nullopt;
    }
    std::int64_t Recorded() const { return recorded_; }

private:
    struct TSlot {
        std::uint64_t digest = 0;
        std::uint32_t generation = 0;
        std::uint32_t epoch = 0; // a slot of another epoch is empty
    };
    void Grow();

    std::size_t firstSlots_;
    std::vector<TSlot> slots_;
    std::uint32_t epoch_ = 0;
    std::int64_t recorded_ = 0;
};
