// SPDX-License-Identifier: GPL-3.0-or-later
#include "storage/board_writing.h"

#include "engine/live_cells.h"
#include "engine/rule_notation.h"
#include "storage/board_image.h"
#include "storage/pattern_placement.h"
#include "storage/pattern_plaintext_writer.h"
#include "storage/pattern_rle_writer.h"

namespace {

std::string Bytes(const TBoardState& board, TBoardFormat format, TTopology topology) {
    switch (format) {
    case TBoardFormat::BoardFile: {
        TBoardImage image;
        EncodeBoard(board, image);
        return std::string(image.begin(), image.end());
    }
    case TBoardFormat::Rle:
        return WriteRlePattern(board, topology);
    case TBoardFormat::Plaintext:
        return WritePlaintextPattern(board);
    }
    return {}; // not reached: the switch names every format
}

std::vector<TBoardLoss> Losses(const TBoardState& board, TTopology topology, unsigned holds) {
    std::vector<TBoardLoss> losses;
    const auto lacks = [holds](unsigned content) { return (holds & content) == 0; };
    // A format without the rule loses the odd codes with it, said once.
    if (!lacks(kContentRule) && lacks(kContentOddRuleCodes) && !HasOnlyKnownCodes(board.rules)) {
        losses.push_back({TBoardLossCode::OddRuleCodes});
    }
    if (const std::int32_t odd = CountForeignValues(board.cells); lacks(kContentOddCellValues) && odd > 0) {
        losses.push_back({TBoardLossCode::OddCellValues, odd});
    }
    if (lacks(kContentRule) && FormatRule(board.rules) != FormatRule(kDefaultRules)) {
        losses.push_back({TBoardLossCode::Rule});
    }
    if (lacks(kContentGeneration) && board.generation != 0) {
        losses.push_back({TBoardLossCode::Generation});
    }
    if (const TLiveBounds live = LiveBounds(board.cells); lacks(kContentPosition) && !live.empty) {
        // Where reading the file back puts a box of that size.
        TPattern box;
        box.width = live.width;
        box.height = live.height;
        const TPlacement centred = PatternPlacement(box);
        if (live.left != centred.left || live.top != centred.top) losses.push_back({TBoardLossCode::Position});
    }
    if (lacks(kContentTopology) && topology != TTopology::Wall) {
        losses.push_back({TBoardLossCode::Topology});
    }
    return losses;
}

} // namespace

TWrittenBoard WriteBoard(const TBoardState& board, TBoardFormat format, TTopology topology) {
    return TWrittenBoard{Bytes(board, format, topology), Losses(board, topology, BoardFormatRow(format).holds)};
}
