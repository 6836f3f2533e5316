// SPDX-License-Identifier: GPL-3.0-or-later
#include "runtime/random.h"

#include <cassert>
#include <chrono>

TRandom::TRandom(std::uint64_t seed) : engine_(seed) {}

std::uint64_t TRandom::ClockSeed() {
    return static_cast<std::uint64_t>(std::chrono::high_resolution_clock::now().time_since_epoch().count());
}

std::int32_t TRandom::R(std::int32_t n) {
    assert(n >= 1);
    // uniform_int_distribution rejects out-of-range draws, so no value is favoured.
    std::uniform_int_distribution<std::int32_t> distribution(0, n - 1);
    return distribution(engine_);
}
