// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <vector>

// The names the life community gives still lifes and oscillators in its soup
// censuses: "xs<population>_<code>" for a still life, "xp<period>_<code>" for
// an oscillator, where the code is the extended Wechsler format of one phase
// in one orientation, the one chosen over all of them.

struct TCellPoint {
    std::int32_t x = 0;
    std::int32_t y = 0;
    friend constexpr bool operator==(const TCellPoint&, const TCellPoint&) = default;
};

// Objects wider or taller than this in any phase are not coded but named
// "ov_s<population>" or "ov_p<period>", as the community does.
inline constexpr std::int32_t kMostCodedSide = 40;

// The extended Wechsler format of the cells as they lie, moved to the corner
// of their box: strips of five rows from the top, each column of a strip a
// digit 0-9 or letter a-v (bit 0 the strip's top row); runs of empty columns
// shortened to w (2), x (3) or y and a digit 0-9 or letter a-z (4 to 39); trailing empty columns
// left out; strips separated by z. No cells give "".
std::string WechslerCode(const std::vector<TCellPoint>& cells);

// One phase's cells, wherever they are kept.
using TPhaseCells = std::span<const TCellPoint>;

// The code over the phases and the 8 orientations of each: the shortest, and
// of those the first in ASCII order.
std::string CanonicalCode(std::span<const TPhaseCells> phases);
std::string CanonicalCode(const std::vector<std::vector<TCellPoint>>& phases);

// The object's full name from its phases (one for a still life, `period` for
// an oscillator): xs/xp with the canonical code, or ov_s/ov_p when a phase is
// over kMostCodedSide cells wide or tall.
std::string ApgCode(std::span<const TPhaseCells> phases);
std::string ApgCode(const std::vector<std::vector<TCellPoint>>& phases);

// The ov_ name alone, for an object too large or too costly to code.
std::string OversizeName(std::int64_t period, std::int32_t population);
