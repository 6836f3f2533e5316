// SPDX-License-Identifier: GPL-3.0-or-later
#include "storage/board_image.h"

#include <cstddef>

namespace {

class Writer {
public:
    explicit Writer(TBoardImage& image) : image_(image) {}
    void Word(std::int32_t value) {
        const auto bits = static_cast<std::uint32_t>(value);
        for (int shift = 0; shift < 32; shift += 8) {
            image_[at_++] = static_cast<std::uint8_t>(bits >> shift);
        }
    }
    template <std::size_t N> void Words(const std::array<std::int32_t, N>& values) {
        for (const std::int32_t value : values) {
            Word(value);
        }
    }

private:
    TBoardImage& image_;
    std::size_t at_ = 0;
};

class Reader {
public:
    explicit Reader(const TBoardImage& image) : image_(image) {}
    std::int32_t Word() {
        std::uint32_t bits = 0;
        for (int shift = 0; shift < 32; shift += 8) {
            bits |= static_cast<std::uint32_t>(image_[at_++]) << shift;
        }
        return static_cast<std::int32_t>(bits); // two's complement, defined since C++20
    }
    template <std::size_t N> void Words(std::array<std::int32_t, N>& values) {
        for (std::int32_t& value : values) {
            value = Word();
        }
    }

private:
    const TBoardImage& image_;
    std::size_t at_ = 0;
};

} // namespace

void EncodeBoard(const TBoardState& state, TBoardImage& image) {
    Writer out(image);
    out.Words(state.cells);
    out.Word(state.generation);
    out.Word(state.population);
    out.Words(state.rules);
    out.Words(state.prevCells);
}

void DecodeBoard(const TBoardImage& image, TBoardState& state) {
    Reader in(image);
    in.Words(state.cells);
    state.generation = in.Word();
    state.population = in.Word();
    in.Words(state.rules);
    in.Words(state.prevCells);
}
