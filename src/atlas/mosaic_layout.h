// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <cstdint>

// Where each rule sits in the atlas mosaic: counts 0-4 run across (243
// columns), counts 5-8 down (81 rows). Each axis is its counts' codes in a
// reflected base-3 Gray order, the lower count leading, so that tiles side by
// side or one above the other differ in one count, by one step of its code.
// Tile (0, 0) is the rule whose codes are all birth (0).
inline constexpr std::int32_t kMosaicColumns = 243; // 3^5
inline constexpr std::int32_t kMosaicRows = 81;     // 3^4

struct TTile {
    std::int32_t column = 0;
    std::int32_t row = 0;
    bool operator==(const TTile&) const = default;
};

// `rule` is a rule number, 0..19682.
TTile TileOfRule(std::int32_t rule);
// `tile` must lie inside the mosaic.
std::int32_t RuleAtTile(TTile tile);
