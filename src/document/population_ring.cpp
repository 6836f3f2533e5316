// SPDX-License-Identifier: GPL-3.0-or-later
#include "document/population_ring.h"

#include <algorithm>
#include <bit>
#include <stdexcept>

// Keeps populations in a circular buffer and condenses them into columns for a graph. start_ marks
// the oldest value and size_ how many count; positions are taken from start_ and wrapped with the
// mask. Append fills free places first and then overwrites the oldest, while Pieces and Thin read
// in order of age across the wrap.
TPopulationRing::TPopulationRing(std::size_t capacity)
    : capacity_(capacity), mask_(capacity - 1), values_(std::make_unique<std::int32_t[]>(capacity)) {
    // A power of two: the index wraps with a mask, every generation.
    if (!std::has_single_bit(capacity)) throw std::invalid_argument("ring capacity must be a power of two");
}

void TPopulationRing::Restart(std::int64_t generation, std::int32_t population) {
    start_ = 0;
    size_ = 1;
    lastGeneration_ = generation;
    values_[0] = population;
}

void TPopulationRing::Append(std::int32_t population) {
    if (size_ < capacity_) {
        values_[(start_ + size_) & mask_] = population;
        ++size_;
    } else {
        // When full, the oldest slot takes the newest value: with capacity 4 and start_ 3, slot 3
        // is overwritten and start_ becomes 0.
        values_[start_] = population;
        start_ = (start_ + 1) & mask_;
    }
    ++lastGeneration_;
}

void TPopulationRing::ReplaceLast(std::int32_t population) { values_[(start_ + size_ - 1) & mask_] = population; }

std::array<std::span<const std::int32_t>, 2> TPopulationRing::Pieces() const {
    // With capacity 8, start_ 6 and size_ 8, the pieces hold 2 and 6 values.
    const std::size_t first = std::min(size_, capacity_ - start_);
    return {std::span<const std::int32_t>(values_.get() + start_, first),
            std::span<const std::int32_t>(values_.get(), size_ - first)};
}

std::size_t TPopulationRing::Thin(std::span<TPopulationColumn> columns) const {
    // No columns give a count of 0, which skips the loop and its division.
    const std::size_t count = std::min(size_, columns.size());
    const std::int64_t firstGeneration = FirstGeneration();
    std::size_t from = 0;
    for (std::size_t column = 0; column < count; ++column) {
        // Ten generations in four columns end at 2, 5, 7 and 10. As count never exceeds size_, no
        // stretch is empty.
        const std::size_t to = size_ * (column + 1) / count;
        TPopulationColumn& out = columns[column];
        out.firstGeneration = firstGeneration + static_cast<std::int64_t>(from);
        out.lastGeneration = firstGeneration + static_cast<std::int64_t>(to) - 1;
        out.least = values_[(start_ + from) & mask_];
        out.most = out.least;
        // At most two contiguous runs, on either side of the wrap: plain
        // loops over them vectorise.
        std::size_t index = (start_ + from) & mask_;
        std::size_t left = to - from;
        while (left > 0) {
            const std::size_t run = std::min(left, capacity_ - index);
            std::int32_t least = out.least;
            std::int32_t most = out.most;
            for (const std::int32_t value : std::span<const std::int32_t>(values_.get() + index, run)) {
                least = std::min(least, value);
                most = std::max(most, value);
            }
            out.least = least;
            out.most = most;
            left -= run;
            // Whatever remains after the first run lies at the buffer's beginning.
            index = 0;
        }
        from = to;
    }
    return count;
}
