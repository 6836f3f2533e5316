// SPDX-License-Identifier: GPL-3.0-or-later
// Packing, unpacking, the generation step, the population and the state digest on packed boards, compiled for
// every instruction set Highway targets here, like StepGeneration.
#include "engine/packed_board.h"

#undef HWY_TARGET_INCLUDE
#define HWY_TARGET_INCLUDE "engine/packed_step.cpp"
#include <hwy/foreach_target.h> // IWYU pragma: keep

#include <hwy/highway.h>

#include "engine/cell_bits-inl.h"
#include "engine/neighbour_count-inl.h"

HWY_BEFORE_NAMESPACE();
namespace bitstep::HWY_NAMESPACE {

bool AnyBits(const TBitPlanes& planes) {
    const TWordTag d;
    TWords any = hn::Zero(d);
    for (const auto& row : planes.word)
        for (std::size_t index = 0; index < kPlaneWidth; index += kWordLanes)
            any = hn::Or(any, hn::Load(d, row.data() + index));
    return !hn::AllTrue(d, hn::Eq(any, hn::Zero(d)));
}

TPackedBoard PackBoard(const TCellGrid& cells) {
    const TCellTag d;
    const auto alive = hn::Set(d, cellAlive);
    const auto dead = hn::Zero(d);
    TPackedBoard board{};
    for (std::size_t x = 0; x < static_cast<std::size_t>(kBoardSide); ++x) {
        for (std::size_t k = 0; k < kWordsPerColumn; ++k) {
            std::uint8_t* live = WordBytes(board.live, k, x + 1);
            std::uint8_t* other = WordBytes(board.other, k, x + 1);
            for (std::size_t bit = 0; bit < kWordBits; bit += kCellLanes) {
                const auto value = hn::LoadU(d, cells.data() + x * kBoardSide + k * kWordBits + bit);
                const auto isLive = hn::Eq(value, alive);
                StoreLaneBits(isLive, live, bit);
                StoreLaneBits(hn::Not(hn::Or(isLive, hn::Eq(value, dead))), other, bit);
            }
        }
    }
    board.anyLive = AnyBits(board.live);
    board.anyOther = AnyBits(board.other);
    return board;
}

void UnpackBoard(const TPackedBoard& board, const TCellGrid& start, TCellGrid& cells) {
    const TCellTag d;
    const auto alive = hn::Set(d, cellAlive);
    for (std::size_t x = 0; x < static_cast<std::size_t>(kBoardSide); ++x) {
        for (std::size_t k = 0; k < kWordsPerColumn; ++k) {
            const std::uint8_t* live = WordBytes(board.live, k, x + 1);
            const std::uint8_t* other = WordBytes(board.other, k, x + 1);
            for (std::size_t bit = 0; bit < kWordBits; bit += kCellLanes) {
                const std::size_t at = x * kBoardSide + k * kWordBits + bit;
                const auto kept = hn::IfThenElseZero(LoadLaneBits(other, bit), hn::LoadU(d, start.data() + at));
                hn::StoreU(hn::IfThenElse(LoadLaneBits(live, bit), alive, kept), d, cells.data() + at);
            }
        }
    }
}

// The outcome folded into the board in place: born cells live, kept ones stay
// as they were, the rest die; a cell holding another value lasts only where
// it is kept.
template <bool kOther> void Apply(const TStepPlanes& planes, TPackedBoard& board) {
    const TWordTag d;
    TWords anyLive = hn::Zero(d);
    TWords anyOther = hn::Zero(d);
    for (std::size_t k = 0; k < kWordsPerColumn; ++k) {
        for (std::size_t x = 0; x < static_cast<std::size_t>(kBoardSide); x += kWordLanes) {
            const TWords born = hn::Load(d, planes.birth.word[k].data() + x);
            const TWords kept = hn::Load(d, planes.keep.word[k].data() + x);
            std::uint32_t* live = board.live.word[k].data() + x + 1;
            const TWords nextLive = hn::Or(born, hn::And(kept, hn::LoadU(d, live)));
            hn::StoreU(nextLive, d, live);
            anyLive = hn::Or(anyLive, nextLive);
            if constexpr (kOther) {
                std::uint32_t* other = board.other.word[k].data() + x + 1;
                // No count both gives birth and keeps, so a kept cell is never born.
                const TWords nextOther = hn::And(kept, hn::LoadU(d, other));
                hn::StoreU(nextOther, d, other);
                anyOther = hn::Or(anyOther, nextOther);
            }
        }
    }
    board.anyLive = !hn::AllTrue(d, hn::Eq(anyLive, hn::Zero(d)));
    board.anyOther = kOther && !hn::AllTrue(d, hn::Eq(anyOther, hn::Zero(d)));
}

void StepPacked(TPackedBoard& board, const TRuleActions& actions, TTopology topology) {
    if (!board.anyLive && (actions.birth & 1U) == 0) {
        // Every count is 0: nothing is born, and other values last only if 0 keeps.
        if (board.anyOther && (actions.keep & 1U) == 0) {
            board.other = TBitPlanes{};
            board.anyOther = false;
        }
        return;
    }
    // Every plane the outcome needs is written before it is read.
    TStepPlanes planes;
    CountNeighbourhoods(board.live, planes, topology);
    SelectOutcome(planes, actions);
    if (board.anyOther) {
        Apply<true>(planes, board);
    } else {
        Apply<false>(planes, board);
    }
}

// The baseline build has no popcount instruction; the vector one counts a
// whole row of words at a time.
std::int32_t PackedPopulation(const TPackedBoard& board) {
    if (!board.anyLive) return 0;
    const TWordTag d;
    TWords sum = hn::Zero(d);
    for (const auto& row : board.live.word) {
        for (std::size_t index = 0; index < kPlaneWidth; index += kWordLanes) {
            sum = hn::Add(sum, hn::PopulationCount(hn::Load(d, row.data() + index)));
        }
    }
    return static_cast<std::int32_t>(hn::GetLane(hn::SumOfLanes(d, sum)));
}

// Six independent add-rotate-xor chains, two per word row, so that they
// overlap in the pipeline. For fixed later words each round is a bijection of
// the accumulator, so states differing in one word never collide. Only the
// words up to the last column are read; the rest are always 0.
inline TWords Round(TWords acc, const std::uint32_t* words) {
    return hn::Xor(hn::RotateRight<11>(hn::Add(acc, hn::Load(TWordTag(), words))), hn::Set(TWordTag(), 0x9E3779B9U));
}

std::uint64_t DigestPlanes(const TBitPlanes& planes) {
    const TWordTag d;
    static_assert(kWordsPerColumn == 3);
    constexpr std::size_t kEnd = (kBoardSide + 1 + kWordLanes) / kWordLanes * kWordLanes;
    constexpr std::size_t kHalf = kEnd / kWordLanes / 2 * kWordLanes;
    TWords a0 = hn::Set(d, 0x243F6A88U), a1 = hn::Set(d, 0x85A308D3U), a2 = hn::Set(d, 0x13198A2EU);
    TWords b0 = hn::Set(d, 0x03707344U), b1 = hn::Set(d, 0xA4093822U), b2 = hn::Set(d, 0x299F31D0U);
    for (std::size_t index = 0; index < kHalf; index += kWordLanes) {
        a0 = Round(a0, planes.word[0].data() + index);
        a1 = Round(a1, planes.word[1].data() + index);
        a2 = Round(a2, planes.word[2].data() + index);
    }
    for (std::size_t index = kHalf; index < kEnd; index += kWordLanes) {
        b0 = Round(b0, planes.word[0].data() + index);
        b1 = Round(b1, planes.word[1].data() + index);
        b2 = Round(b2, planes.word[2].data() + index);
    }
    const TWords folded = hn::Add(hn::Add(hn::Xor(a0, hn::RotateRight<5>(b0)), hn::RotateRight<13>(hn::Xor(a1, b1))),
                                  hn::RotateRight<23>(hn::Xor(a2, hn::RotateRight<3>(b2))));
    alignas(64) std::uint32_t lanes[hn::MaxLanes(TWordTag()) + 1] = {};
    hn::Store(folded, d, lanes);
    // Lane pairs as 64-bit numbers, each times its own odd constant: the
    // products are independent of each other.
    std::uint64_t digest = 0;
    std::uint64_t factor = 0x9E3779B97F4A7C15ULL;
    for (std::size_t lane = 0; lane < kWordLanes; lane += 2) {
        digest += (lanes[lane] | std::uint64_t{lanes[lane + 1]} << 32) * factor;
        factor += 0x632BE59BD9B4E01AULL;
    }
    digest ^= digest >> 31;
    return digest * 0xBF58476D1CE4E5B9ULL ^ digest >> 29;
}

// Here the popcount instruction comes with the target (the baseline build may
// not assume it, and its fallback costs a microsecond a board); the window
// counts every generation of a run for its population graph.
std::uint64_t PackedDigest(const TPackedBoard& board) {
    std::uint64_t digest = DigestPlanes(board.live);
    if (board.anyOther) digest ^= DigestPlanes(board.other) * 0xC2B2AE3D27D4EB4FULL + 1;
    return digest;
}

} // namespace bitstep::HWY_NAMESPACE
HWY_AFTER_NAMESPACE();

#if HWY_ONCE
namespace bitstep {
HWY_EXPORT(PackBoard);
HWY_EXPORT(UnpackBoard);
HWY_EXPORT(StepPacked);
HWY_EXPORT(PackedPopulation);
HWY_EXPORT(PackedDigest);
} // namespace bitstep

TPackedBoard PackBoard(const TCellGrid& cells) { return HWY_DYNAMIC_DISPATCH(bitstep::PackBoard)(cells); }

void UnpackBoard(const TPackedBoard& board, const TCellGrid& start, TCellGrid& cells) {
    HWY_DYNAMIC_DISPATCH(bitstep::UnpackBoard)(board, start, cells);
}

void StepPacked(TPackedBoard& board, const TRuleActions& actions, TTopology topology) {
    HWY_DYNAMIC_DISPATCH(bitstep::StepPacked)(board, actions, topology);
}

std::int32_t PackedPopulation(const TPackedBoard& board) {
    return HWY_DYNAMIC_DISPATCH(bitstep::PackedPopulation)(board);
}

std::uint64_t PackedDigest(const TPackedBoard& board) { return HWY_DYNAMIC_DISPATCH(bitstep::PackedDigest)(board); }
#endif
