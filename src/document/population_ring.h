// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <span>

// The least and greatest population over a stretch of generations, for one
// pixel column of a graph: a spike narrower than a column still shows.
struct TPopulationColumn {
    std::int64_t firstGeneration = 0;
    std::int64_t lastGeneration = 0;
    std::int32_t least = 0;
    std::int32_t most = 0;
};

// The population of consecutive generations, the newest `capacity` of them
// kept. The buffer is allocated once, up front, so that a run may append
// every generation without allocating; older generations are overwritten.
// Generations count on past the board's 32-bit counter, which wraps.
class TPopulationRing {
public:
    // 131,072 generations: more than 100,000, and a power of two.
    static constexpr std::size_t kCapacity = std::size_t{1} << 17;

    explicit TPopulationRing(std::size_t capacity = kCapacity);

    // Forgets everything: `generation` with `population` is the one kept.
    void Restart(std::int64_t generation, std::int32_t population);
    // The generation after the last one.
    void Append(std::int32_t population);
    // A new population for the last generation, which an edit changed.
    void ReplaceLast(std::int32_t population);

    std::size_t Capacity() const { return capacity_; }
    // Generations kept: at least 1.
    std::size_t Size() const { return size_; }
    std::int64_t FirstGeneration() const { return lastGeneration_ - static_cast<std::int64_t>(size_) + 1; }
    std::int64_t LastGeneration() const { return lastGeneration_; }
    std::int32_t Last() const { return values_[(start_ + size_ - 1) & mask_]; }

    // The kept populations, oldest first, in two pieces (the second may be
    // empty): where the buffer wraps.
    std::array<std::span<const std::int32_t>, 2> Pieces() const;

    // Splits the kept generations into at most `columns.size()` stretches of
    // (almost) equal length, oldest first, one a generation while they fit,
    // and fills in each stretch's extremes. Returns how many it filled.
    // Allocates nothing.
    std::size_t Thin(std::span<TPopulationColumn> columns) const;

private:
    std::size_t capacity_;
    std::size_t mask_;
    std::unique_ptr<std::int32_t[]> values_;
    std::size_t start_ = 0; // index of the oldest kept
    std::size_t size_ = 1;
    std::int64_t lastGeneration_ = 0;
};
