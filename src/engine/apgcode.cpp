// SPDX-License-Identifier: GPL-3.0-or-later
#include "engine/apgcode.h"

#include <algorithm>
#include <array>
#include <cassert>
#include <string_view>

namespace {

constexpr std::string_view kDigits = "0123456789abcdefghijklmnopqrstuv";
// After 'y', a run of 4 to 39 empty columns counts in base 36: y0 is 4, yz 39.
constexpr std::string_view kRunDigits = "0123456789abcdefghijklmnopqrstuvwxyz";
constexpr std::int32_t kStripRows = 5;
constexpr std::int32_t kLongestRun = 4 + static_cast<std::int32_t>(kRunDigits.size()) - 1; // "yz"

void AppendZeros(std::string& code, std::int32_t run) {
    while (run > 0) {
        const std::int32_t part = std::min(run, kLongestRun);
        if (part == 1) {
            code += '0';
        } else if (part == 2) {
            code += 'w';
        } else if (part == 3) {
            code += 'x';
        } else {
            code += 'y';
            code += kRunDigits[static_cast<std::size_t>(part - 4)];
        }
        run -= part;
    }
}

struct TBounds {
    std::int32_t left, top, right, bottom; // inclusive
};

TBounds BoundsOf(TPhaseCells cells) {
    TBounds bounds{cells.front().x, cells.front().y, cells.front().x, cells.front().y};
    for (const TCellPoint& cell : cells) {
        bounds.left = std::min(bounds.left, cell.x);
        bounds.top = std::min(bounds.top, cell.y);
        bounds.right = std::max(bounds.right, cell.x);
        bounds.bottom = std::max(bounds.bottom, cell.y);
    }
    return bounds;
}

// Orientation `o` of the cells: bit 0 mirrors x, bit 1 mirrors y, bit 2 swaps
// the axes; the box's corner stays where it was, WechslerCode moves it.
std::vector<TCellPoint> Oriented(TPhaseCells cells, std::int32_t o) {
    std::vector<TCellPoint> result;
    result.reserve(cells.size());
    for (TCellPoint cell : cells) {
        if ((o & 1) != 0) cell.x = -cell.x;
        if ((o & 2) != 0) cell.y = -cell.y;
        if ((o & 4) != 0) std::swap(cell.x, cell.y);
        result.push_back(cell);
    }
    return result;
}

bool Precedes(const std::string& a, const std::string& b) { return a.size() != b.size() ? a.size() < b.size() : a < b; }

bool Oversize(TPhaseCells cells) {
    if (cells.empty()) return false;
    const TBounds bounds = BoundsOf(cells);
    return bounds.right - bounds.left + 1 > kMostCodedSide || bounds.bottom - bounds.top + 1 > kMostCodedSide;
}

} // namespace

std::string WechslerCode(const std::vector<TCellPoint>& cells) {
    if (cells.empty()) return {};
    const TBounds bounds = BoundsOf(cells);
    const std::int32_t width = bounds.right - bounds.left + 1;
    const std::int32_t strips = (bounds.bottom - bounds.top) / kStripRows + 1;
    std::vector<std::uint8_t> columns(static_cast<std::size_t>(width * strips), 0);
    for (const TCellPoint& cell : cells) {
        const std::int32_t row = cell.y - bounds.top;
        columns[static_cast<std::size_t>(row / kStripRows * width + cell.x - bounds.left)] |=
            static_cast<std::uint8_t>(1U << (row % kStripRows));
    }
    std::string code;
    for (std::int32_t strip = 0; strip < strips; ++strip) {
        if (strip > 0) code += 'z';
        std::int32_t zeros = 0;
        for (std::int32_t x = 0; x < width; ++x) {
            const std::uint8_t column = columns[static_cast<std::size_t>(strip * width + x)];
            if (column == 0) {
                ++zeros;
                continue;
            }
            AppendZeros(code, zeros);
            zeros = 0;
            code += kDigits[column];
        }
    }
    return code;
}

namespace {

// A phase read as bits, for coding it in every orientation without moving
// its cells: column x of its box as bits y, and row y as bits x, each also
// read from the far side. An orientation is then one of these four read
// forwards or backwards.
class TPhaseBits {
public:
    static constexpr std::int32_t kMostSide = 64;

    // Cells that fit a kMostSide square box, one at least.
    TPhaseBits(TPhaseCells cells, const TBounds& bounds)
        : width_(bounds.right - bounds.left + 1), height_(bounds.bottom - bounds.top + 1) {
        std::fill_n(columns_.begin(), width_, 0);
        std::fill_n(rows_.begin(), height_, 0);
        for (const TCellPoint& cell : cells) {
            const auto x = static_cast<std::size_t>(cell.x - bounds.left);
            const auto y = static_cast<std::size_t>(cell.y - bounds.top);
            columns_[x] |= std::uint64_t{1} << y;
            rows_[y] |= std::uint64_t{1} << x;
        }
        for (std::int32_t x = 0; x < width_; ++x) flippedColumns_[At(x)] = Reversed(columns_[At(x)], height_);
        for (std::int32_t y = 0; y < height_; ++y) flippedRows_[At(y)] = Reversed(rows_[At(y)], width_);
    }

    static bool Fits(const TBounds& bounds) {
        return bounds.right - bounds.left < kMostSide && bounds.bottom - bounds.top < kMostSide;
    }

    // The length of each orientation's code, without writing any: a strip's
    // nonzero digits and runs of zeros come from the rows (or columns) it
    // spans, ORed together. Only codes as short as the best need writing.
    std::array<std::size_t, 8> Lengths() const {
        std::array<std::size_t, 8> lengths{};
        for (std::int32_t group = 0; group < 4; ++group) {
            // Orientations 0-3 read the columns, with the strips counted from
            // the bottom when flipped; 4-7 the rows, with the strips counted
            // from the right. Each is read forwards and backwards.
            const bool swap = group >= 2, flip = (group & 1) != 0;
            const auto& across = swap ? columns_ : rows_;
            const std::int32_t count = swap ? height_ : width_;
            const std::int32_t depth = swap ? width_ : height_;
            const std::int32_t strips = (depth - 1) / kStripRows + 1;
            auto forwards = static_cast<std::size_t>(strips - 1); // the z's
            std::size_t backwards = forwards;
            for (std::int32_t strip = 0; strip < strips; ++strip) {
                std::uint64_t mask = 0;
                for (std::int32_t j = strip * kStripRows; j < std::min(depth, (strip + 1) * kStripRows); ++j)
                    mask |= across[At(flip ? depth - 1 - j : j)];
                if (mask == 0) continue;
                const std::int32_t first = __builtin_ctzll(mask);
                const std::int32_t last = 63 - __builtin_clzll(mask);
                auto inner = static_cast<std::size_t>(__builtin_popcountll(mask));
                std::int32_t previous = first;
                for (std::uint64_t rest = mask & (mask - 1); rest != 0; rest &= rest - 1) {
                    const std::int32_t next = __builtin_ctzll(rest);
                    inner += ZerosLength(next - previous - 1);
                    previous = next;
                }
                forwards += inner + ZerosLength(first);
                backwards += inner + ZerosLength(count - 1 - last);
            }
            const std::size_t o = swap ? (flip ? 5U : 4U) : (flip ? 2U : 0U);
            lengths[o] = forwards;
            lengths[o | (swap ? 2U : 1U)] = backwards;
        }
        return lengths;
    }

    // Orientation `o` as Oriented gives it: bit 0 mirrors x, bit 1 mirrors y,
    // bit 2 swaps the axes after the mirrors.
    void Code(std::int32_t o, std::string& code) const {
        const bool mirrorX = (o & 1) != 0, mirrorY = (o & 2) != 0;
        // Across the axes, the oriented columns are the rows, mirrored in y
        // when read backwards and in x when each is read from the far side.
        const bool swap = (o & 4) != 0;
        const auto& lines = swap ? (mirrorX ? flippedRows_ : rows_) : (mirrorY ? flippedColumns_ : columns_);
        const std::int32_t count = swap ? height_ : width_;
        const std::int32_t depth = swap ? width_ : height_;
        const bool backwards = swap ? mirrorY : mirrorX;
        code.clear();
        const std::int32_t strips = (depth - 1) / kStripRows + 1;
        for (std::int32_t strip = 0; strip < strips; ++strip) {
            if (strip > 0) code += 'z';
            std::int32_t zeros = 0;
            for (std::int32_t i = 0; i < count; ++i) {
                const std::uint64_t line = lines[At(backwards ? count - 1 - i : i)];
                const auto digit = static_cast<std::size_t>((line >> (strip * kStripRows)) & 31U);
                if (digit == 0) {
                    ++zeros;
                    continue;
                }
                AppendZeros(code, zeros);
                zeros = 0;
                code += kDigits[digit];
            }
        }
    }

private:
    static std::size_t At(std::int32_t i) { return static_cast<std::size_t>(i); }

    // How many characters AppendZeros writes for `run` empty columns.
    static std::size_t ZerosLength(std::int32_t run) {
        std::size_t length = 0;
        for (; run > 0; run -= std::min(run, kLongestRun)) length += std::min(run, kLongestRun) >= 4 ? 2 : 1;
        return length;
    }

    // The low `bits` bits of `word` in the other order: the bytes reversed,
    // then the bits of each byte.
    static std::uint64_t Reversed(std::uint64_t word, std::int32_t bits) {
        word = __builtin_bswap64(word);
        word = ((word >> 4) & 0x0f0f0f0f0f0f0f0fULL) | ((word & 0x0f0f0f0f0f0f0f0fULL) << 4);
        word = ((word >> 2) & 0x3333333333333333ULL) | ((word & 0x3333333333333333ULL) << 2);
        word = ((word >> 1) & 0x5555555555555555ULL) | ((word & 0x5555555555555555ULL) << 1);
        return word >> (kMostSide - bits);
    }

    // Only the first width_ columns and height_ rows are set and read.
    std::int32_t width_;
    std::int32_t height_;
    std::array<std::uint64_t, kMostSide> columns_;
    std::array<std::uint64_t, kMostSide> flippedColumns_;
    std::array<std::uint64_t, kMostSide> rows_;
    std::array<std::uint64_t, kMostSide> flippedRows_;
};

} // namespace

std::string CanonicalCode(std::span<const TPhaseCells> phases) {
    std::string best;
    bool first = true;
    std::string code;
    for (const TPhaseCells phase : phases) {
        if (phase.empty()) return {}; // "" comes before every other code
        const TBounds bounds = BoundsOf(phase);
        if (!TPhaseBits::Fits(bounds)) {
            // Too large for the bits: cell by cell, as WechslerCode reads them.
            for (std::int32_t o = 0; o < 8; ++o) {
                code = WechslerCode(Oriented(phase, o));
                if (first || Precedes(code, best)) best = code;
                first = false;
            }
            continue;
        }
        const TPhaseBits bits(phase, bounds);
        const std::array<std::size_t, 8> lengths = bits.Lengths();
        for (std::int32_t o = 0; o < 8; ++o) {
            const std::size_t length = lengths[static_cast<std::size_t>(o)];
            if (!first && length > best.size()) continue;
            bits.Code(o, code);
            assert(code.size() == length);
            if (first || Precedes(code, best)) best.swap(code);
            first = false;
        }
    }
    return best;
}

std::string OversizeName(std::int64_t period, std::int32_t population) {
    return period == 1 ? "ov_s" + std::to_string(population) : "ov_p" + std::to_string(period);
}

namespace {

std::vector<TPhaseCells> Spans(const std::vector<std::vector<TCellPoint>>& phases) {
    return {phases.begin(), phases.end()};
}

} // namespace

std::string CanonicalCode(const std::vector<std::vector<TCellPoint>>& phases) { return CanonicalCode(Spans(phases)); }

std::string ApgCode(const std::vector<std::vector<TCellPoint>>& phases) { return ApgCode(Spans(phases)); }

std::string ApgCode(std::span<const TPhaseCells> phases) {
    const auto period = static_cast<std::int64_t>(phases.size());
    const auto population = static_cast<std::int32_t>(phases.empty() ? 0 : phases.front().size());
    if (std::any_of(phases.begin(), phases.end(), Oversize)) return OversizeName(period, population);
    const std::string prefix = period == 1 ? "xs" + std::to_string(population) : "xp" + std::to_string(period);
    return prefix + "_" + CanonicalCode(phases);
}
