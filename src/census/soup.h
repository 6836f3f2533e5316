// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <array>
#include <cstdint>
#include <memory>
#include <string_view>

#include "engine/board_state.h"
#include "engine/packed_board.h"

// Soups anyone can reproduce: soup `index` of seed `root` fills the 32 x 32
// square at the board's centre (x, y in 32..63) from 1024 bits. Digest 0 is
// SHA-256 of the text "root:index" (index in decimal), digest k SHA-256 of
// digest k - 1, for k = 1..3; the 128 bytes are digests 0..3 in order. Byte j
// gives row y = 32 + j / 4, cells x = 32 + 8 (j % 4) + b for b = 0..7, b = 0
// being its most significant bit; a set bit is a live cell.
inline constexpr std::int32_t kSoupCorner = 32;
inline constexpr std::int32_t kSoupSide = 32;
inline constexpr std::size_t kSoupBytes = 128;

using TSoupBits = std::array<std::uint8_t, kSoupBytes>;

// `index` >= 0.
TSoupBits SoupBits(std::string_view root, std::int64_t index);

// Whether the soup's cell (x, y) is alive; false outside the square.
bool SoupCell(const TSoupBits& bits, std::int32_t x, std::int32_t y);

// The soup on a fresh board under `rules`: generation 0, population counted,
// previous cells all dead.
std::unique_ptr<TBoardState> MakeSoup(std::string_view root, std::int64_t index,
                                      const TRuleTable& rules = kDefaultRules);

// The same cells packed, as the census steps them, without a cell grid.
TPackedBoard PackSoup(const TSoupBits& bits);
