// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <cstdint>
#include <random>

// The program's pseudo-random generator: seeded once, from the clock at
// start-up or from a fixed value in tests.
class TRandom {
public:
    explicit TRandom(std::uint64_t seed);
    static std::uint64_t ClockSeed();

    // Uniform over 0..n-1 (n >= 1), without modulo bias.
    std::int32_t R(std::int32_t n);

private:
    std::mt19937_64 engine_;
};
