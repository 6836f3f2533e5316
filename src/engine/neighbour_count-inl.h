// SPDX-License-Identifier: GPL-3.0-or-later
// Counts the live neighbours of every cell with bit-sliced adders over the bit
// planes and turns the counts into the rule's outcome, 32 rows of many columns
// per vector. Compiled once for every instruction set.

#if defined(ZOLTEMIA_ENGINE_NEIGHBOUR_COUNT_INL_H_) == defined(HWY_TARGET_TOGGLE)
#ifdef ZOLTEMIA_ENGINE_NEIGHBOUR_COUNT_INL_H_
#undef ZOLTEMIA_ENGINE_NEIGHBOUR_COUNT_INL_H_
#else
#define ZOLTEMIA_ENGINE_NEIGHBOUR_COUNT_INL_H_
#endif

#include <hwy/highway.h>

#include <cstddef>
#include <cstdint>

#include "engine/bit_planes.h"
#include "engine/rule_actions.h"
#include "engine/topology.h"

HWY_BEFORE_NAMESPACE();
namespace bitstep::HWY_NAMESPACE {
namespace hn = hwy::HWY_NAMESPACE;

using TWordTag = hn::ScalableTag<std::uint32_t>;
using TWords = hn::Vec<TWordTag>;
inline constexpr std::size_t kWordLanes = hn::MaxLanes(TWordTag());
static_assert(kPlaneWidth % kWordLanes == 0);
static_assert(kBoardSide + 2 + kWordLanes <= kPlaneWidth, "the last vector must stay inside the plane");

// For every column, including the border ones: the cell plus its upper and
// lower neighbour, and the two neighbours alone, as two-bit counts, from
// `live` laid out as TStepPlanes::live. On the torus the top row's upper
// neighbour is the bottom row and the other way round; the side is a whole
// number of words, so that is the neighbouring word row taken cyclically.
template <bool kTorus> void CountColumns(const TBitPlanes& live, TStepPlanes& planes) {
    const TWordTag d;
    for (std::size_t k = 0; k < kWordsPerColumn; ++k) {
        const std::size_t up = (k + kWordsPerColumn - 1) % kWordsPerColumn;
        const std::size_t down = (k + 1) % kWordsPerColumn;
        // Rows off the board count as dead on the wall.
        const bool hasUp = kTorus || k > 0;
        const bool hasDown = kTorus || k + 1 < kWordsPerColumn;
        for (std::size_t index = 0; index < kPlaneWidth; index += kWordLanes) {
            const TWords mid = hn::Load(d, live.word[k].data() + index);
            const TWords before = hasUp ? hn::Load(d, live.word[up].data() + index) : hn::Zero(d);
            const TWords after = hasDown ? hn::Load(d, live.word[down].data() + index) : hn::Zero(d);
            // Bit r of `above` is the cell one row up from row r, of `below` one row down.
            const TWords above = hn::Or(hn::ShiftLeft<1>(mid), hn::ShiftRight<kWordBits - 1>(before));
            const TWords below = hn::Or(hn::ShiftRight<1>(mid), hn::ShiftLeft<kWordBits - 1>(after));
            const TWords pairLow = hn::Xor(above, below);
            const TWords pairHigh = hn::And(above, below);
            hn::Store(pairLow, d, planes.pairLow.word[k].data() + index);
            hn::Store(pairHigh, d, planes.pairHigh.word[k].data() + index);
            hn::Store(hn::Xor(pairLow, mid), d, planes.sumLow.word[k].data() + index);
            hn::Store(hn::Or(pairHigh, hn::And(pairLow, mid)), d, planes.sumHigh.word[k].data() + index);
        }
    }
}

// On the torus the column left of the first is the last, and the one right of
// the last is the first: the border columns' counts become copies of those.
// Only the three-cell counts are read beside a column.
inline void WrapColumns(TStepPlanes& planes) {
    constexpr std::size_t kLast = kBoardSide;
    for (std::size_t k = 0; k < kWordsPerColumn; ++k) {
        planes.sumLow.word[k][0] = planes.sumLow.word[k][kLast];
        planes.sumLow.word[k][kLast + 1] = planes.sumLow.word[k][1];
        planes.sumHigh.word[k][0] = planes.sumHigh.word[k][kLast];
        planes.sumHigh.word[k][kLast + 1] = planes.sumHigh.word[k][1];
    }
}

// Both counts for `topology`.
inline void CountNeighbourhoods(const TBitPlanes& live, TStepPlanes& planes, TTopology topology) {
    if (topology == TTopology::Torus) {
        CountColumns<true>(live, planes);
        WrapColumns(planes);
    } else {
        CountColumns<false>(live, planes);
    }
}

// The neighbour count 0..8 of each bit, bit-sliced: weights 1, 2, 4 and 8.
struct TCountBits {
    TWords one, two, four, eight;
};

inline TWords AllOrNone(std::uint32_t set, std::int32_t n) { return hn::Set(TWordTag(), (set >> n & 1U) ? ~0U : 0U); }

// `when` ? b : a, bit by bit.
inline TWords Choose(TWords when, TWords a, TWords b) { return hn::Xor(a, hn::And(when, hn::Xor(a, b))); }

// Bits whose count, n or n + 1 as told by `odd`, is in `set`.
inline TWords CountIn(std::uint32_t set, std::int32_t n, TWords odd) {
    return Choose(odd, AllOrNone(set, n), AllOrNone(set, n + 1));
}

// Bits whose count is in `set` (bit n for count n): a multiplexer tree over the
// count bits. A count of 8 has its three lower bits clear.
inline TWords CountIn(std::uint32_t set, const TCountBits& count) {
    const TWords low = Choose(count.two, CountIn(set, 0, count.one), CountIn(set, 2, count.one));
    const TWords high = Choose(count.two, CountIn(set, 4, count.one), CountIn(set, 6, count.one));
    return Choose(count.eight, Choose(count.four, low, high), AllOrNone(set, 8));
}

inline void SelectOutcome(TStepPlanes& planes, const TRuleActions& actions) {
    const TWordTag d;
    for (std::size_t k = 0; k < kWordsPerColumn; ++k) {
        for (std::size_t x = 0; x < static_cast<std::size_t>(kBoardSide); x += kWordLanes) {
            // Column x lies at index x + 1 of the column counts: its left
            // neighbour at x, its right one at x + 2.
            const TWords leftLow = hn::LoadU(d, planes.sumLow.word[k].data() + x);
            const TWords leftHigh = hn::LoadU(d, planes.sumHigh.word[k].data() + x);
            const TWords rightLow = hn::LoadU(d, planes.sumLow.word[k].data() + x + 2);
            const TWords rightHigh = hn::LoadU(d, planes.sumHigh.word[k].data() + x + 2);
            const TWords midLow = hn::LoadU(d, planes.pairLow.word[k].data() + x + 1);
            const TWords midHigh = hn::LoadU(d, planes.pairHigh.word[k].data() + x + 1);

            // Three two-bit numbers added: weight 1 first, its carry joins weight 2.
            const TWords lowSum = hn::Xor(leftLow, rightLow);
            const TWords one = hn::Xor(lowSum, midLow);
            const TWords carryTwo = hn::Or(hn::And(leftLow, rightLow), hn::And(lowSum, midLow));
            const TWords highSum = hn::Xor(leftHigh, rightHigh);
            const TWords twos = hn::Xor(highSum, midHigh);
            const TWords carryFour = hn::Or(hn::And(leftHigh, rightHigh), hn::And(highSum, midHigh));
            const TWords carryFourToo = hn::And(twos, carryTwo);
            const TCountBits count{one, hn::Xor(twos, carryTwo), hn::Xor(carryFour, carryFourToo),
                                   hn::And(carryFour, carryFourToo)};

            hn::Store(CountIn(actions.birth, count), d, planes.birth.word[k].data() + x);
            hn::Store(CountIn(actions.keep, count), d, planes.keep.word[k].data() + x);
        }
    }
}

} // namespace bitstep::HWY_NAMESPACE
HWY_AFTER_NAMESPACE();

#endif
