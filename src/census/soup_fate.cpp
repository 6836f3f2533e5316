// SPDX-License-Identifier: GPL-3.0-or-later
#include "census/soup_fate.h"

#include <algorithm>

namespace {

// Sized for a cap of this many generations at the start; longer runs grow it.
constexpr std::int64_t kFirstGenerations = std::int64_t{1} << 16;
// At most this many kept states, at least every kLeastStride generations: a
// confirmation steps fewer than a stride.
constexpr std::int64_t kMostKept = 1024;
constexpr std::int64_t kLeastStride = 32;

} // namespace

TThumbnail ThumbnailOf(const TBitPlanes& live) {
    TThumbnail thumbnail{};
    for (std::int32_t y = 0; y < kBoardSide; ++y) {
        for (std::int32_t x = 0; x < kBoardSide; ++x) {
            if (!IsSet(live, x, y)) continue;
            thumbnail[static_cast<std::size_t>(y * 12 + x / 8)] |= static_cast<std::uint8_t>(0x80U >> (x % 8));
        }
    }
    return thumbnail;
}

TSoupRunner::TSoupRunner(std::int64_t maxGens, TTopology topology)
    : maxGens_(maxGens), topology_(topology), stride_(std::max(kLeastStride, maxGens / kMostKept + 1)),
      // At most half full.
      table_(static_cast<std::size_t>(2 * (std::min(maxGens, kFirstGenerations) + 1))) {
    const std::int64_t first = std::min(maxGens, kFirstGenerations) + 1;
    populations_.resize(static_cast<std::size_t>(first));
    kept_.resize(static_cast<std::size_t>(maxGens / stride_ + 1));
}

TSoupFate TSoupRunner::Run(const TPackedBoard& start, const TRuleActions& actions, TThumbnail* boardAtT,
                           TPackedBoard* stateAtT) {
    actions_ = actions;
    table_.Restart();
    kept_[0] = start;
    TPackedBoard current = start;
    std::int64_t generation = 0;
    populations_[0] = PackedPopulation(current);
    table_.Record(PackedDigest(current), 0);
    std::optional<std::int64_t> earlier;
    const bool birthOnZero = (actions.birth & 1U) != 0;
    while (generation < maxGens_) {
        if (static_cast<std::size_t>(generation + 1) == populations_.size()) {
            populations_.resize(std::min(2 * populations_.size(), static_cast<std::size_t>(maxGens_) + 1));
        }
        if (!current.anyLive && !birthOnZero) {
            // An empty board stays empty: it repeats at once, and was not seen before.
            earlier = generation;
            populations_[static_cast<std::size_t>(++generation)] = 0;
            break;
        }
        StepPacked(current, actions, topology_);
        ++generation;
        populations_[static_cast<std::size_t>(generation)] = PackedPopulation(current);
        if (generation % stride_ == 0) kept_[static_cast<std::size_t>(generation / stride_)] = current;
        const std::uint64_t digest = PackedDigest(current);
        // Equal digests only suggest equal states.
        earlier = table_.Find(digest, [&](std::int64_t seen) { return SameStateInFull(StateAt(seen), current); });
        if (earlier) break;
        table_.Record(digest, generation);
    }

    TSoupFate fate;
    fate.generations = generation;
    if (earlier) {
        fate.transient = *earlier;
        fate.period = generation - *earlier;
        fate.population = populations_[static_cast<std::size_t>(fate.transient)];
        // A soup holds no other values: no live cell is an empty board.
        fate.kind = fate.period > 1 ? TFateKind::Oscillates : fate.population == 0 ? TFateKind::Dies : TFateKind::Still;
    } else {
        fate.population = populations_[static_cast<std::size_t>(generation)];
    }
    const auto first = populations_.begin();
    const auto [least, most] = std::minmax_element(first, first + generation + 1);
    fate.minPopulation = *least;
    fate.maxPopulation = *most;
    if (boardAtT != nullptr || stateAtT != nullptr) {
        // The repeat at T + P was confirmed in full: it is the state at T.
        const TPackedBoard& atT = current;
        if (boardAtT != nullptr) *boardAtT = ThumbnailOf(atT.live);
        if (stateAtT != nullptr) *stateAtT = atT;
    }
    return fate;
}

const TPackedBoard& TSoupRunner::StateAt(std::int64_t generation) {
    scratch_ = kept_[static_cast<std::size_t>(generation / stride_)];
    for (std::int64_t step = generation % stride_; step > 0; --step) StepPacked(scratch_, actions_, topology_);
    return scratch_;
}
