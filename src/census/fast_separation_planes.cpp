// SPDX-License-Identifier: GPL-3.0-or-later
#include "census/fast_separation_planes.h"

#include <algorithm>
#include <array>

#include "engine/apgcode.h"

// Answers two questions about a whole bit plane, whether it is full and how far its live cells
// spread, by reading words rather than cells; column x is at index x + 1.
bool PlaneFull(const TBitPlanes& plane) {
    for (std::size_t k = 0; k < kWordsPerColumn; ++k) {
        for (std::size_t i = 1; i <= static_cast<std::size_t>(kBoardSide); ++i) {
            if (plane.word[k][i] != ~std::uint32_t{0}) return false;
        }
    }
    return true;
}

bool PlaneOversize(const TBitPlanes& live) {
    std::int32_t left = kBoardSide, right = -1;
    std::array<std::uint32_t, kWordsPerColumn> rows{};
    for (std::int32_t x = 0; x < kBoardSide; ++x) {
        std::uint32_t any = 0;
        for (std::size_t k = 0; k < kWordsPerColumn; ++k) {
            const std::uint32_t word = live.word[k][static_cast<std::size_t>(x) + 1];
            // Joining the columns' words leaves one bit per row, enough for the box's height.
            rows[k] |= word;
            any |= word;
        }
        if (any == 0) continue;
        left = std::min(left, x);
        right = x;
    }
    std::int32_t top = kBoardSide, bottom = -1;
    for (std::size_t k = 0; k < kWordsPerColumn; ++k) {
        if (rows[k] == 0) continue;
        const auto base = static_cast<std::int32_t>(k * kWordBits);
        top = std::min(top, base + __builtin_ctz(rows[k]));
        // Words come in ascending order, so the last one with a live row decides. With bit 5 the
        // highest in word 1, this is 32 + 32 - 1 - 26 = 37.
        bottom = base + static_cast<std::int32_t>(kWordBits) - 1 - __builtin_clz(rows[k]);
    }
    return right - left + 1 > kMostCodedSide || bottom - top + 1 > kMostCodedSide;
}
