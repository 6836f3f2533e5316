// SPDX-License-Identifier: GPL-3.0-or-later
// The door every front end reads and writes boards through. The first byte
// picks a format from the table, the rest is the file. What loads is written
// back in every format and loaded again: the live cells always come back, and
// the rule and generation wherever the writer reported no loss of them.
#include <algorithm>
#include <cstdint>
#include <cstring>
#include <memory>
#include <string_view>

#include "engine/board_state.h"
#include "engine/live_cells.h"
#include "engine/rule_notation.h"
#include "storage/board_formats.h"
#include "storage/board_loading.h"
#include "storage/board_writing.h"

#include "fuzz_check.h"

namespace {

bool Lost(const TWrittenBoard& written, TBoardLossCode code) {
    return std::any_of(written.losses.begin(), written.losses.end(),
                       [code](const TBoardLoss& loss) { return loss.code == code; });
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size == 0) return 0;
    const auto formats = BoardFormats();
    const TBoardFormat format = formats[data[0] % formats.size()].format;
    const std::string_view bytes(reinterpret_cast<const char*>(data + 1), size - 1);

    auto board = std::make_unique<TBoardState>();
    const auto before = std::make_unique<TBoardState>(*board);
    const auto loaded = LoadBoard(bytes, format, std::nullopt, *board);
    if (!loaded) {
        Expect(std::memcmp(board.get(), before.get(), sizeof(TBoardState)) == 0); // a refusal changes nothing
        return 0;
    }
    Expect(loaded->storedPopulation == board->population);
    if (BoardFormatRow(format).pattern) {
        Expect(board->population == CountLive(board->cells));
        Expect(loaded->placement.left >= 0 && loaded->placement.left + loaded->boxWidth <= kBoardSide);
        Expect(loaded->placement.top >= 0 && loaded->placement.top + loaded->boxHeight <= kBoardSide);
    }

    for (const TBoardFormatRow& row : formats) {
        const TWrittenBoard written = WriteBoard(*board, row.format, TTopology::Wall);
        auto back = std::make_unique<TBoardState>();
        const auto again = LoadBoard(written.bytes, row.format, std::nullopt, *back);
        Expect(again.has_value());
        Expect(CountLive(back->cells) == CountLive(board->cells));
        Expect(Lost(written, TBoardLossCode::Generation) || back->generation == board->generation);
        // Without the rule, only a rule that reads as B3/S23 goes unreported.
        Expect(Lost(written, TBoardLossCode::Rule) || FormatRule(back->rules) == FormatRule(board->rules));
        const bool holdsRule = (row.holds & kContentRule) != 0;
        Expect(!holdsRule || Lost(written, TBoardLossCode::OddRuleCodes) || back->rules == board->rules);
        Expect(row.pattern || back->cells == board->cells); // a pattern may be placed elsewhere
    }
    return 0;
}
