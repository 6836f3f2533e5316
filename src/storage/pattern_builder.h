// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <cstdint>

#include "engine/expected.h"
#include "storage/pattern.h"
#include "storage/pattern_error.h"

// Collects the cells a reader finds. Coordinates may run far beyond the board
// (a file can say anything): the builder keeps the cells that fit, measures
// the rest, and refuses a box larger than the board once reading is done.
class TPatternBuilder {
public:
    // Sizes are counted exactly up to this, so that an error names the size a
    // file asks for; a larger one is said as this "or more". Small enough that
    // sums of two never overflow.
    static constexpr std::int64_t kLimit = 1'000'000'000'000'000'000;

    // The box the file declares; live cells may still grow it.
    void Declare(std::int64_t width, std::int64_t height);
    // `run` live cells from (x, y) rightwards.
    void AddLive(std::int64_t x, std::int64_t y, std::int64_t run);

    TPattern& Pattern() { return pattern_; }
    TExpected<TPattern, TPatternError> Finish();

private:
    TPattern pattern_;
    std::int64_t width_ = 0;
    std::int64_t height_ = 0;
};

// a + b, held at TPatternBuilder::kLimit.
constexpr std::int64_t AddCapped(std::int64_t a, std::int64_t b) {
    return a + b > TPatternBuilder::kLimit ? TPatternBuilder::kLimit : a + b;
}
