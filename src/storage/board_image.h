// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <array>
#include <cstdint>

#include "engine/board_state.h"

// The byte image of a record: every field a little-endian two's-complement
// 32-bit word, whatever the host's byte order or padding.
using TBoardImage = std::array<std::uint8_t, kBoardStateBytes>;

void EncodeBoard(const TBoardState& state, TBoardImage& image);
void DecodeBoard(const TBoardImage& image, TBoardState& state);
