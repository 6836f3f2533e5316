// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "engine/digest_table.h"
#include "engine/fate.h"
#include "engine/packed_board.h"
#include "engine/rule_actions.h"
#include "engine/topology.h"

// Objects of one kind in a soup's final cycle: its apgcode, its wall mark
// and how many the cycle holds.
struct TSoupObjectCount {
    std::string name;
    bool heldByWall = false;
    std::int32_t count = 0;
    bool operator==(const TSoupObjectCount&) const = default;
};

// One soup's fate under one rule, as the census stores it.
struct TSoupFate {
    TFateKind kind = TFateKind::None;
    std::int64_t transient = 0;     // T; 0 for None
    std::int64_t period = 0;        // P; 0 for None
    std::int32_t population = 0;    // at T, or at the cap for None
    std::int32_t minPopulation = 0; // over generations 0 to T + P, or 0 to the cap
    std::int32_t maxPopulation = 0;
    std::int64_t generations = 0; // examined: T + P, or the cap for None
    // What the cycle is made of, most common first, then by name, free before
    // held (none for None and Dies).
    std::vector<TSoupObjectCount> objects;
    bool operator==(const TSoupFate&) const = default;
};

// A board one bit a cell: row y = 0..95 in 12 bytes, x = 0 the most
// significant bit of the row's first byte.
inline constexpr std::size_t kThumbnailBytes = 1152;
using TThumbnail = std::array<std::uint8_t, kThumbnailBytes>;
TThumbnail ThumbnailOf(const TBitPlanes& live);

// Runs soups one after another on one thread, each to its first repeated
// state or to the cap. Every generation's digest goes into a table; a digest
// seen before is confirmed by comparing the whole states (the earlier one
// stepped again from a state kept every few generations), so T and P are
// exact and found at generation T + P. All its memory is kept from soup to
// soup: after the first long run it allocates nothing.
class TSoupRunner {
public:
    // Caps above 10^7 keep too much per generation.
    static constexpr std::int64_t kMostGenerations = 10'000'000;

    // Every soup runs on `topology`, as a census holds one.
    explicit TSoupRunner(std::int64_t maxGens, TTopology topology);

    // `start` holds only 0s and 1s (a soup). `boardAtT`, when given, receives
    // the board at T, or at the cap for None, and `stateAtT` the state itself.
    // The fate's objects are left to CycleObjects.
    TSoupFate Run(const TPackedBoard& start, const TRuleActions& actions, TThumbnail* boardAtT = nullptr,
                  TPackedBoard* stateAtT = nullptr);

    std::int64_t MaxGens() const { return maxGens_; }
    TTopology Topology() const { return topology_; }

private:
    // The state at `generation` (at most the last one stepped) into scratch_.
    const TPackedBoard& StateAt(std::int64_t generation);

    std::int64_t maxGens_;
    TTopology topology_;
    std::int64_t stride_; // a state is kept every stride_ generations
    TRuleActions actions_{};
    std::vector<std::int32_t> populations_;
    std::vector<TPackedBoard> kept_;
    TDigestTable table_;
    TPackedBoard scratch_{};
};
