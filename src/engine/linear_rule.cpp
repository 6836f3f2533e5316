// SPDX-License-Identifier: GPL-3.0-or-later
#include "engine/linear_rule.h"

#include <array>
#include <cstddef>

// On a torus the step is the linear map A = sum of the eight shifts, the
// shifts commute, and squaring over GF(2) drops the cross terms: A^(2^k) is the
// sum of the eight shifts by 2^k times the offsets. The board's own torus is
// one. The walled board with dead cells around it embeds in a torus of side
// 2 (96 + 1) = 194: mirror it about the dead line just outside each edge,
// x -> -2 - x and x -> 192 - x, which keeps those lines dead (their
// neighbours come in mirrored pairs, which cancel) and whose composition is
// the shift by 194.
namespace {

constexpr std::int32_t kMirrorTorus = 2 * (kBoardSide + 1);
// Cells stored row-major with one extra dead cell standing for the mirror
// lines, so that every lookup is a plain index.
constexpr std::int32_t kStride = kBoardSide + 1;
using TBytes = std::array<std::uint8_t, static_cast<std::size_t>(kStride* kStride)>;

// The side of the torus the board's run lives on.
constexpr std::int32_t TorusSide(TTopology topology) {
    return topology == TTopology::Torus ? kBoardSide : kMirrorTorus;
}

// Board coordinate of torus coordinate `at`, or kBoardSide on a dead line.
constexpr std::int32_t Fold(std::int64_t at, std::int32_t side) {
    const auto m = static_cast<std::int32_t>(((at % side) + side) % side);
    if (m < kBoardSide) return m;
    if (m == kBoardSide || m == side - 1) return kBoardSide;
    return side - 2 - m;
}

std::size_t At(std::int32_t x, std::int32_t y) { return static_cast<std::size_t>(x * kStride + y); }

// One application of A^(2^k), with shift = 2^k mod the torus side.
void ApplyPower(TBytes& cells, std::int32_t shift, std::int32_t side) {
    std::array<std::array<std::int32_t, kBoardSide>, 3> moved{}; // by -shift, 0, +shift
    for (std::int32_t i = 0; i < kBoardSide; ++i) {
        moved[0][static_cast<std::size_t>(i)] = Fold(i - shift, side);
        moved[1][static_cast<std::size_t>(i)] = i;
        moved[2][static_cast<std::size_t>(i)] = Fold(i + shift, side);
    }
    TBytes next{};
    for (std::int32_t x = 0; x < kBoardSide; ++x) {
        for (std::int32_t y = 0; y < kBoardSide; ++y) {
            std::uint8_t sum = 0;
            for (std::size_t dx = 0; dx < 3; ++dx)
                for (std::size_t dy = 0; dy < 3; ++dy)
                    if (dx != 1 || dy != 1)
                        sum ^=
                            cells[At(moved[dx][static_cast<std::size_t>(x)], moved[dy][static_cast<std::size_t>(y)])];
            next[At(x, y)] = sum;
        }
    }
    cells = next;
}

} // namespace

bool IsLinearRule(const TRuleActions& actions) { return actions.birth == 0b010101010U && actions.keep == 0; }

void AdvanceLinear(TPackedBoard& board, std::uint64_t generations, TTopology topology) {
    const std::int32_t side = TorusSide(topology);
    TBytes cells{};
    for (std::int32_t x = 0; x < kBoardSide; ++x)
        for (std::int32_t y = 0; y < kBoardSide; ++y) cells[At(x, y)] = IsSet(board.live, x, y) ? 1 : 0;
    std::int32_t shift = 1;
    for (std::uint64_t rest = generations; rest != 0; rest >>= 1) {
        if (rest & 1U) ApplyPower(cells, shift, side);
        shift = shift * 2 % side;
    }
    board = TPackedBoard{};
    for (std::int32_t x = 0; x < kBoardSide; ++x) {
        for (std::int32_t y = 0; y < kBoardSide; ++y) {
            if (cells[At(x, y)] == 0) continue;
            SetBit(board.live, x, y);
            board.anyLive = true;
        }
    }
}
