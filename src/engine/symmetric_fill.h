// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <cstdint>
#include <span>

#include "engine/board_state.h"
#include "engine/cell_rect.h"
#include "engine/region_edits.h"

// The symmetries of soup searches, each the group of transforms of the box
// about its centre that leave a fill unchanged.
enum class TSymmetry {
    None,
    C2,           // half turn
    C4,           // quarter turns
    D2Vertical,   // mirror in the vertical centre line
    D2Horizontal, // mirror in the horizontal centre line
    D4Mirrors,    // both mirrors
    D4Diagonals,  // both diagonals
    D8,           // all eight
};

// Whether the group turns the box by 90 degrees or mirrors it in a
// diagonal, so that it needs a square box.
bool NeedsSquare(TSymmetry symmetry);

// A transform of a w x h box's cells (x, y in box coordinates) onto itself.
struct TBoxTransform {
    // Rotation or mirror, as a 2 x 2 matrix over the centred coordinates.
    std::int32_t xx, xy, yx, yy;
};

// The group's transforms, the identity first.
std::span<const TBoxTransform> SymmetryGroup(TSymmetry symmetry);

// Where (x, y) of a w x h box goes under `transform`.
void ApplyTransform(const TBoxTransform& transform, std::int32_t w, std::int32_t h, std::int32_t& x, std::int32_t& y);

struct TFillSettings {
    std::int32_t densityPercent = 50; // 0..100
    TSymmetry symmetry = TSymmetry::None;
    std::uint64_t seed = 0;
};

// Replaces the box's cells by random ones, each alive with the density's
// chance, the same for every cell of an orbit of the group, drawn in column
// order from the seed, so the same settings make the same fill. Refused,
// nothing changed, when the group needs a square box and the box is not one.
TEditRefusal FillRandom(TBoardState& board, const TCellRect& rect, const TFillSettings& settings);
