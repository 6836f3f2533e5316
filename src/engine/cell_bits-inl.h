// SPDX-License-Identifier: GPL-3.0-or-later
// Moves cells between their 32-bit values and the bit planes of the step, a
// whole vector of cells at a time. Compiled once for every instruction set.

#if defined(ZOLTEMIA_ENGINE_CELL_BITS_INL_H_) == defined(HWY_TARGET_TOGGLE)
#ifdef ZOLTEMIA_ENGINE_CELL_BITS_INL_H_
#undef ZOLTEMIA_ENGINE_CELL_BITS_INL_H_
#else
#define ZOLTEMIA_ENGINE_CELL_BITS_INL_H_
#endif

#include <hwy/highway.h>

#include <cstddef>
#include <cstdint>

#include "engine/bit_planes.h"
#include "engine/board_state.h"

HWY_BEFORE_NAMESPACE();
namespace bitstep::HWY_NAMESPACE {
namespace hn = hwy::HWY_NAMESPACE;

using TCellTag = hn::ScalableTag<std::int32_t>;
inline constexpr std::size_t kCellLanes = hn::MaxLanes(TCellTag());
static_assert(kWordBits % kCellLanes == 0, "a vector of cells must not straddle two words");

inline std::uint8_t* WordBytes(TBitPlanes& planes, std::size_t k, std::size_t index) {
    return reinterpret_cast<std::uint8_t*>(&planes.word[k][index]);
}
inline const std::uint8_t* WordBytes(const TBitPlanes& planes, std::size_t k, std::size_t index) {
    return reinterpret_cast<const std::uint8_t*>(&planes.word[k][index]);
}

// Writes one bit per lane to bits first.. of a word. Vectors of fewer than
// eight lanes share a byte, in order from its low bits up.
inline void StoreLaneBits(hn::Mask<TCellTag> lanes, std::uint8_t* bytes, std::size_t first) {
    const TCellTag d;
    if constexpr (kCellLanes % 8 == 0) {
        hn::StoreMaskBits(d, lanes, bytes + first / 8);
    } else {
        std::uint8_t bits = 0;
        hn::StoreMaskBits(d, lanes, &bits);
        std::uint8_t& byte = bytes[first / 8];
        const std::size_t shift = first % 8;
        byte = static_cast<std::uint8_t>(shift == 0 ? bits : byte | bits << shift);
    }
}

inline hn::Mask<TCellTag> LoadLaneBits(const std::uint8_t* bytes, std::size_t first) {
    const TCellTag d;
    if constexpr (kCellLanes % 8 == 0) {
        return hn::LoadMaskBits(d, bytes + first / 8);
    } else {
        const auto bits = static_cast<std::uint8_t>(bytes[first / 8] >> (first % 8));
        return hn::LoadMaskBits(d, &bits);
    }
}

// Copies cells to prevCells and packs the live ones (value exactly 1) into
// `live`, with the dead border columns around them.
inline void PackLiveCells(const TCellGrid& cells, TCellGrid& prevCells, TBitPlanes& live) {
    const TCellTag d;
    const auto alive = hn::Set(d, cellAlive);
    for (std::size_t k = 0; k < kWordsPerColumn; ++k) {
        live.word[k][0] = 0;
        for (std::size_t index = kBoardSide + 1; index < kPlaneWidth; ++index) live.word[k][index] = 0;
    }
    for (std::size_t x = 0; x < static_cast<std::size_t>(kBoardSide); ++x) {
        const std::size_t column = x * kBoardSide;
        for (std::size_t k = 0; k < kWordsPerColumn; ++k) {
            std::uint8_t* bytes = WordBytes(live, k, x + 1);
            for (std::size_t bit = 0; bit < kWordBits; bit += kCellLanes) {
                const std::size_t at = column + k * kWordBits + bit;
                const auto value = hn::LoadU(d, cells.data() + at);
                hn::StoreU(value, d, prevCells.data() + at);
                StoreLaneBits(hn::Eq(value, alive), bytes, bit);
            }
        }
    }
}

// Writes the outcome back: 1 where born, the cell's own value where kept
// (2 or -1 stay what they are), 0 everywhere else.
inline void ApplyOutcome(const TBitPlanes& birth, const TBitPlanes& keep, TCellGrid& cells) {
    const TCellTag d;
    const auto alive = hn::Set(d, cellAlive);
    for (std::size_t x = 0; x < static_cast<std::size_t>(kBoardSide); ++x) {
        const std::size_t column = x * kBoardSide;
        for (std::size_t k = 0; k < kWordsPerColumn; ++k) {
            const std::uint8_t* born = WordBytes(birth, k, x);
            const std::uint8_t* kept = WordBytes(keep, k, x);
            for (std::size_t bit = 0; bit < kWordBits; bit += kCellLanes) {
                std::int32_t* at = cells.data() + column + k * kWordBits + bit;
                const auto old = hn::LoadU(d, at);
                const auto next =
                    hn::IfThenElse(LoadLaneBits(born, bit), alive, hn::IfThenElseZero(LoadLaneBits(kept, bit), old));
                hn::StoreU(next, d, at);
            }
        }
    }
}

} // namespace bitstep::HWY_NAMESPACE
HWY_AFTER_NAMESPACE();

#endif
