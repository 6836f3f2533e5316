// SPDX-License-Identifier: GPL-3.0-or-later
// Reads any bytes as RLE. What reads is placed on the board, written back as
// RLE and read again: the same cells, generation and rule must come back, in
// lines of at most 70 characters.
#include <cstdint>
#include <memory>
#include <sstream>
#include <string>
#include <string_view>

#include "engine/board_state.h"
#include "storage/pattern_placement.h"
#include "storage/pattern_rle_reader.h"
#include "storage/pattern_rle_writer.h"
#include "storage/pattern_rule.h"

#include "fuzz_check.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const auto pattern = ReadRlePattern(std::string_view(reinterpret_cast<const char*>(data), size));
    if (!pattern) return 0;
    Expect(pattern->width >= 0 && pattern->width <= kBoardSide && pattern->height >= 0 &&
           pattern->height <= kBoardSide);

    const auto rules = PatternRule(*pattern);
    auto board = std::make_unique<TBoardState>();
    PlacePattern(*pattern, rules ? *rules : kDefaultRules, *board);

    const std::string text = WriteRlePattern(*board, TTopology::Wall);
    std::istringstream lines(text);
    for (std::string line; std::getline(lines, line);) Expect(line.size() <= kRleLineLimit);

    const auto again = ReadRlePattern(text);
    Expect(again.has_value());
    const auto againRules = PatternRule(*again);
    Expect(againRules.has_value());
    auto back = std::make_unique<TBoardState>();
    PlacePattern(*again, *againRules, *back);
    Expect(back->cells == board->cells);
    Expect(back->generation == board->generation);
    Expect(back->rules == board->rules);
    Expect(back->population == board->population);
    return 0;
}
