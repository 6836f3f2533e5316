// SPDX-License-Identifier: GPL-3.0-or-later
// The generation step and the state digest on packed boards, compiled for
// every instruction set Highway targets here, like StepGeneration.
#include "engine/packed_board.h"

#undef HWY_TARGET_INCLUDE
#define HWY_TARGET_INCLUDE "engine/packed_step.cpp"
#include <hwy/foreach_target.h> // IWYU pragma: keep

#include <hwy/highway.h>

#include "engine/neighbour_count-inl.h"

HWY_BEFORE_NAMESPACE();
namespace bitstep::HWY_NAMESPACE {

// The outcome folded into the board in place: born cells live, kept ones stay
// as they were, the rest die; a cell holding another value lasts only where
// it is kept and not born.
template <bool kOther>
void Apply(const TStepPlanes& planes, TPackedBoard& board) {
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
                const TWords nextOther = hn::AndNot(born, hn::And(kept, hn::LoadU(d, other)));
                hn::StoreU(nextOther, d, other);
                anyOther = hn::Or(anyOther, nextOther);
            }
        }
    }
    board.anyLive = !hn::AllTrue(d, hn::Eq(anyLive, hn::Zero(d)));
    board.anyOther = kOther && !hn::AllTrue(d, hn::Eq(anyOther, hn::Zero(d)));
}

void StepPacked(TPackedBoard& board, const TRuleActions& actions) {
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
    CountColumns(board.live, planes);
    SelectOutcome(planes, actions);
    if (board.anyOther) {
        Apply<true>(planes, board);
    } else {
        Apply<false>(planes, board);
    }
}

// Three independent add-rotate-xor chains, one per word row, so that they
// overlap in the pipeline. For fixed later words each round is a bijection of
// the accumulator, so states differing in one word never collide.
std::uint64_t DigestPlanes(const TBitPlanes& planes) {
    const TWordTag d;
    const TWords mix = hn::Set(d, 0x9E3779B9U);
    static_assert(kWordsPerColumn == 3);
    TWords a = hn::Set(d, 0x243F6A88U);
    TWords b = hn::Set(d, 0x85A308D3U);
    TWords c = hn::Set(d, 0x13198A2EU);
    for (std::size_t index = 0; index < kPlaneWidth; index += kWordLanes) {
        a = hn::Xor(hn::RotateRight<11>(hn::Add(a, hn::Load(d, planes.word[0].data() + index))), mix);
        b = hn::Xor(hn::RotateRight<11>(hn::Add(b, hn::Load(d, planes.word[1].data() + index))), mix);
        c = hn::Xor(hn::RotateRight<11>(hn::Add(c, hn::Load(d, planes.word[2].data() + index))), mix);
    }
    const TWords folded = hn::Add(a, hn::Xor(hn::RotateRight<7>(b), hn::RotateRight<19>(c)));
    alignas(64) std::uint32_t lanes[hn::MaxLanes(TWordTag())];
    hn::Store(folded, d, lanes);
    std::uint64_t digest = 0;
    for (std::size_t lane = 0; lane < kWordLanes; ++lane)
        digest = (digest ^ lanes[lane]) * 0x9E3779B97F4A7C15ULL + lane;
    return digest ^ digest >> 29;
}

std::uint64_t PackedDigest(const TPackedBoard& board) {
    std::uint64_t digest = DigestPlanes(board.live);
    if (board.anyOther) digest ^= DigestPlanes(board.other) * 0xC2B2AE3D27D4EB4FULL + 1;
    return digest;
}

} // namespace bitstep::HWY_NAMESPACE
HWY_AFTER_NAMESPACE();

#if HWY_ONCE
namespace bitstep {
HWY_EXPORT(StepPacked);
HWY_EXPORT(PackedDigest);
} // namespace bitstep

void StepPacked(TPackedBoard& board, const TRuleActions& actions) {
    HWY_DYNAMIC_DISPATCH(bitstep::StepPacked)(board, actions);
}

std::uint64_t PackedDigest(const TPackedBoard& board) { return HWY_DYNAMIC_DISPATCH(bitstep::PackedDigest)(board); }
#endif
