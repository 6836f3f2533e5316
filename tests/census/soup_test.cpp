// SPDX-License-Identifier: GPL-3.0-or-later
// Soups against bits recorded once with an independent SHA-256 (Python's
// hashlib), and the packed soup against the packed grid.
#include <gtest/gtest.h>

#include <cstdint>
#include <string>

#include "census/soup.h"
#include "engine/live_cells.h"

namespace {

// python3 -c 'import hashlib
// d = hashlib.sha256(b"ROOT:INDEX").digest(); out = d
// for _ in range(3): d = hashlib.sha256(d).digest(); out += d
// print(out.hex(), sum(bin(x).count("1") for x in out))'
struct TRecordedSoup {
    // Root and index are hashed as the text "root:index", for instance "zoltemia:7".
    std::string root;
    std::int64_t index;
    // Four chained digests of 32 bytes each: 128 bytes, 256 digits, one bit for each cell of a 32
    // x 32 square.
    std::string hex;
    // Set bits among those 1024, and so the live cells of the soup.
    std::int32_t population;
};

const TRecordedSoup kRecorded[] = {
    {"0", 0,
     "ac72368a586a18c19088393573ce03074b8e8a4d8c21add8729af1890a407e52566d3999fda6cc1a138730ff4b53faa41488bce413fea87b"
     "f0bff16ff1ccb0c714fbaf2e4408decedf8220b119ced0bb6c71ca95bba16b32d3c6bd284f3b3f8fd63ed233d130704aca5b1faf306a3e15"
     "89fb5dc74c549915767905189c99bcfa",
     516},
    {"zoltemia", 7,
     "ceaed5de080d643f488e24835122f4c1d02f8304b871c83c8c6160342453aa2c293941f5e4227e97f26d41295a09e14deed1a8e31fa1e756"
     "e220d9973c5d2e893ba3b35175e6d596b150c419e0369cdd0c348f9920c67df1bb53ecf429cfeb63e91df5b3ce475d22f460de7fefbe37ee"
     "40cd41e4fef55db36768cd6a84011507",
     512},
    {"test", 123456789,
     "4d330c68a0a09bbfe6b226dcef9dc4aa74a5783ec3ff7e9dd5e18a6180c633d9dd881e6a7132a6d797c513534376106ed86b0189b8dbe477"
     "b66022826ecd2bab25d3781993add8b645aea067d5ee773bbbf61ef382c15410a871eeb338d7c67acb28b795f0db7823f7752b0379e82308"
     "6ae320afb5ba03a09e2a1ed2b815836d",
     523},
};

// Reads the digit pair at 2j: byte 1 of "ac72" is "72", which is 114. The string must hold at
// least 2j + 2 digits.
std::uint8_t HexByte(const std::string& hex, std::size_t j) {
    return static_cast<std::uint8_t>(std::stoi(hex.substr(2 * j, 2), nullptr, 16));
}

// Each digest after the first hashes the one before it, so a wrong early byte would spoil the
// rest; the fatal assertion stops at the first difference.
TEST(Soup, BitsAreTheRecordedDigests) {
    for (const TRecordedSoup& soup : kRecorded) {
        SCOPED_TRACE(soup.root + ":" + std::to_string(soup.index));
        const TSoupBits bits = SoupBits(soup.root, soup.index);
        for (std::size_t j = 0; j < kSoupBytes; ++j) ASSERT_EQ(bits[j], HexByte(soup.hex, j)) << "byte " << j;
    }
}

// Walks the whole board, not just the square, so that a stray cell outside it is caught as well.
TEST(Soup, BoardHasTheRecordedCellsInTheCentreAndNothingElse) {
    for (const TRecordedSoup& soup : kRecorded) {
        SCOPED_TRACE(soup.root + ":" + std::to_string(soup.index));
        const auto board = MakeSoup(soup.root, soup.index, kDefaultRules);
        for (std::int32_t x = 0; x < kBoardSide; ++x) {
            for (std::int32_t y = 0; y < kBoardSide; ++y) {
                bool alive = false;
                if (x >= 32 && x < 64 && y >= 32 && y < 64) {
                    // Byte j: row 32 + j / 4, columns 32 + 8 (j % 4) .. + 7, most significant bit first.
                    const std::size_t j = static_cast<std::size_t>((y - 32) * 4 + (x - 32) / 8);
                    // For x = 34, y = 32, byte 0 is ac, 10101100; shifted left by 2 its third bit
                    // lands on 0x80, so the cell is alive. The shift binds tighter than the mask,
                    // and bits pushed above 0x80 are masked away.
                    alive = (HexByte(soup.hex, j) << ((x - 32) % 8) & 0x80) != 0;
                }
                ASSERT_EQ(board->cells[CellIndex(x, y)], alive ? cellAlive : cellDead) << x << "," << y;
                // A fresh soup has no past: the previous generation is dead inside the square too.
                ASSERT_EQ(board->prevCells[CellIndex(x, y)], cellDead);
            }
        }
        EXPECT_EQ(board->population, soup.population);
        EXPECT_EQ(board->generation, 0);
        EXPECT_EQ(board->rules, kDefaultRules);
    }
}

TEST(Soup, HandWorkedCellsOfTheFirstRows) {
    // "0:0" starts ac 72 36 8a 58 6a: row 32 reads 10101100 from x = 32,
    // row 33 (byte 5) reads 01101010 from x = 40.
    const TSoupBits bits = SoupBits("0", 0);
    const bool row32[] = {true, false, true, false, true, true, false, false};
    const bool row33[] = {false, true, true, false, true, false, true, false};
    for (std::int32_t b = 0; b < 8; ++b) {
        EXPECT_EQ(SoupCell(bits, 32 + b, 32), row32[b]) << b;
        EXPECT_EQ(SoupCell(bits, 40 + b, 33), row33[b]) << b;
    }
    // One column left of the square and one row below it: cells outside read as dead.
    EXPECT_FALSE(SoupCell(bits, 31, 32));
    EXPECT_FALSE(SoupCell(bits, 32, 64));
}

// Two routes to the same packed board: straight from the bits, and through the full grid of cells.
// The recorded population then ties both to the outside numbers, since two equal boards could
// still be wrong together.
TEST(Soup, PackedSoupEqualsThePackedBoard) {
    for (const TRecordedSoup& soup : kRecorded) {
        const TPackedBoard packed = PackSoup(SoupBits(soup.root, soup.index));
        const TPackedBoard expected = PackBoard(MakeSoup(soup.root, soup.index)->cells);
        EXPECT_TRUE(SameStateInFull(packed, expected)) << soup.root;
        EXPECT_EQ(PackedPopulation(packed), soup.population);
    }
}

TEST(Soup, IndicesAndRootsGiveDifferentSoups) {
    EXPECT_NE(SoupBits("0", 1), SoupBits("0", 0));
    EXPECT_NE(SoupBits("1", 0), SoupBits("0", 0));
    // Without the separator both would hash "010"; "0:10" and "01:0" keep them apart.
    EXPECT_NE(SoupBits("0", 10), SoupBits("01", 0));
    // The same root and index give the same bits again, on which naming a soup by these two rests.
    EXPECT_EQ(SoupBits("0", 0), SoupBits("0", 0));
}

} // namespace
