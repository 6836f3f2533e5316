// SPDX-License-Identifier: GPL-3.0-or-later
// Reads any bytes as plaintext (.cells). What reads is placed on the board,
// written back as plaintext and read again: the same shape must come back.
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>

#include "engine/board_state.h"
#include "engine/live_cells.h"
#include "storage/pattern_placement.h"
#include "storage/pattern_plaintext_reader.h"
#include "storage/pattern_plaintext_writer.h"

#include "fuzz_check.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const auto pattern = ReadPlaintextPattern(std::string_view(reinterpret_cast<const char*>(data), size));
    if (!pattern) return 0;
    Expect(pattern->width <= kBoardSide && pattern->height <= kBoardSide);

    auto board = std::make_unique<TBoardState>();
    PlacePattern(*pattern, kDefaultRules, *board);
    Expect(board->population == static_cast<std::int32_t>(pattern->cells.count()));

    const auto again = ReadPlaintextPattern(WritePlaintextPattern(*board));
    Expect(again.has_value());
    auto back = std::make_unique<TBoardState>();
    PlacePattern(*again, kDefaultRules, *back);

    const TLiveBounds before = LiveBounds(board->cells);
    const TLiveBounds after = LiveBounds(back->cells);
    Expect(before.empty == after.empty && before.width == after.width && before.height == after.height);
    for (std::int32_t x = 0; x < before.width; ++x) {
        for (std::int32_t y = 0; y < before.height; ++y) {
            Expect(board->cells[CellIndex(before.left + x, before.top + y)] ==
                   back->cells[CellIndex(after.left + x, after.top + y)]);
        }
    }
    return 0;
}
