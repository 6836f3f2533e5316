// SPDX-License-Identifier: GPL-3.0-or-later
#include "atlas/mosaic_layout.h"

#include <array>

#include "engine/rule_number.h"
#include "engine/board_state.h"

namespace {

constexpr std::size_t kAcross = 5; // counts 0-4; counts 5-8 run down

// The reflected Gray code digit of a base-3 position reverses wherever the
// digits before it add up to an odd number. Both directions only need that
// parity, which a digit and its reflection (2 - d) share, so one function maps
// positions to codes and codes back to positions.
template <std::size_t N> std::array<std::int32_t, N> Reflect(const std::array<std::int32_t, N>& digits) {
    std::array<std::int32_t, N> out{};
    std::int32_t sum = 0;
    for (std::size_t i = 0; i < N; ++i) {
        out[i] = sum % 2 == 0 ? digits[i] : 2 - digits[i];
        sum += digits[i];
    }
    return out;
}

template <std::size_t N> std::int32_t ValueOf(const std::array<std::int32_t, N>& digits) {
    std::int32_t value = 0;
    for (const std::int32_t digit : digits) value = value * 3 + digit;
    return value;
}

template <std::size_t N> std::array<std::int32_t, N> DigitsOf(std::int32_t value) {
    std::array<std::int32_t, N> digits{};
    for (std::size_t i = N; i-- > 0;) {
        digits[i] = value % 3;
        value /= 3;
    }
    return digits;
}

} // namespace

TTile TileOfRule(std::int32_t rule) {
    const TRuleTable codes = RuleOfNumber(rule);
    std::array<std::int32_t, kAcross> across{};
    std::array<std::int32_t, kRuleCount - kAcross> down{};
    for (std::size_t i = 0; i < codes.size(); ++i) (i < kAcross ? across[i] : down[i - kAcross]) = codes[i];
    return {ValueOf(Reflect(across)), ValueOf(Reflect(down))};
}

std::int32_t RuleAtTile(TTile tile) {
    const auto across = Reflect(DigitsOf<kAcross>(tile.column));
    const auto down = Reflect(DigitsOf<kRuleCount - kAcross>(tile.row));
    TRuleTable codes{};
    for (std::size_t i = 0; i < codes.size(); ++i) codes[i] = i < kAcross ? across[i] : down[i - kAcross];
    return RuleNumber(codes);
}
