// SPDX-License-Identifier: GPL-3.0-or-later
#include "census/soup.h"

#include <openssl/sha.h>

#include <cstring>
#include <string>

#include "engine/live_cells.h"

// Derives a soup's bits from its root and index by chained hashing, then lays them out as a cell
// grid or as a packed board. SoupBits feeds both forms: MakeSoup reads the bits through SoupCell,
// while PackSoup sets the plane's bits directly. The two decode the bytes separately, so a change
// to the layout must be made in both.
static_assert(kSoupBytes == 4 * SHA256_DIGEST_LENGTH);
static_assert(kSoupBytes * 8 == kSoupSide * kSoupSide);
// The square lies in the middle word of each column of a packed board.
static_assert(kSoupCorner == kWordBits && kSoupSide == kWordBits);

TSoupBits SoupBits(std::string_view root, std::int64_t index) {
    const std::string seed = std::string(root) + ":" + std::to_string(index);
    TSoupBits bits{};
    SHA256(reinterpret_cast<const unsigned char*>(seed.data()), seed.size(), bits.data());
    for (std::size_t k = 1; k < 4; ++k) {
        // Each round hashes the 32 bytes written just before it, so the rounds must run in order.
        SHA256(bits.data() + (k - 1) * SHA256_DIGEST_LENGTH, SHA256_DIGEST_LENGTH,
               bits.data() + k * SHA256_DIGEST_LENGTH);
    }
    return bits;
}

bool SoupCell(const TSoupBits& bits, std::int32_t x, std::int32_t y) {
    const std::int32_t column = x - kSoupCorner;
    const std::int32_t row = y - kSoupCorner;
    if (column < 0 || column >= kSoupSide || row < 0 || row >= kSoupSide) return false;
    // For (45, 33), column 13 and row 1 give byte 5, and the shift below is 7 - 5 = 2.
    const std::uint8_t byte = bits[static_cast<std::size_t>(row * 4 + column / 8)];
    return (byte >> (7 - column % 8) & 1U) != 0;
}

std::unique_ptr<TBoardState> MakeSoup(std::string_view root, std::int64_t index, const TRuleTable& rules) {
    const TSoupBits bits = SoupBits(root, index);
    auto board = std::make_unique<TBoardState>();
    board->cells.fill(cellDead);
    board->prevCells.fill(cellDead);
    for (std::int32_t x = kSoupCorner; x < kSoupCorner + kSoupSide; ++x) {
        for (std::int32_t y = kSoupCorner; y < kSoupCorner + kSoupSide; ++y) {
            if (SoupCell(bits, x, y)) board->cells[CellIndex(x, y)] = cellAlive;
        }
    }
    board->generation = 0;
    board->population = CountLive(board->cells);
    board->rules = rules;
    return board;
}

TPackedBoard PackSoup(const TSoupBits& bits) {
    // Row y = 32 + r is bit r of word 1 of its column.
    TPackedBoard board{};
    for (std::size_t j = 0; j < kSoupBytes; ++j) {
        // Four bytes make a row: byte 5 is in row 1 and holds columns 8 to 15 of the square.
        const std::uint32_t rowBit = 1U << (j / 4);
        for (std::uint32_t b = 0; b < 8; ++b) {
            if ((bits[j] >> (7 - b) & 1U) == 0) continue;
            // The last 1 is the plane's column offset: byte 5 with b = 0 is x = 40, at index 41.
            board.live.word[1][static_cast<std::size_t>(kSoupCorner) + 8 * (j % 4) + b + 1] |= rowBit;
            // TSoupRunner::Run takes a board without this flag as empty and, unless the rule has
            // birth on 0, ends the run without stepping it.
            board.anyLive = true;
        }
    }
    return board;
}
