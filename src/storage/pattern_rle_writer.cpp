// SPDX-License-Identifier: GPL-3.0-or-later
#include "storage/pattern_rle_writer.h"

#include <cstdint>

#include "engine/live_cells.h"
#include "engine/rule_notation.h"

namespace {

// Gathers runs into lines, never splitting a run across two.
class RunWriter {
public:
    explicit RunWriter(std::string& out) : out_(out) {}

    void Run(std::int32_t count, char tag) {
        if (count <= 0) return;
        std::string item = count > 1 ? std::to_string(count) : std::string();
        item += tag;
        if (lineLength_ + item.size() > kRleLineLimit) {
            out_ += '\n';
            lineLength_ = 0;
        }
        out_ += item;
        lineLength_ += item.size();
    }

    // Row ends are held back, so that empty rows merge into one run and the
    // last row needs none.
    void EndRow() { ++pendingRows_; }
    void Cells(std::int32_t count, char tag) {
        Run(pendingRows_, '$');
        pendingRows_ = 0;
        Run(count, tag);
    }
    void Finish() {
        Run(1, '!');
        out_ += '\n';
    }

private:
    std::string& out_;
    std::size_t lineLength_ = 0;
    std::int32_t pendingRows_ = 0;
};

} // namespace

std::string WriteRlePattern(const TBoardState& board, TTopology topology) {
    const TLiveBounds box = LiveBounds(board.cells);
    // Golly's frame on its bounded 96 x 96 grid or torus, which the rule
    // names, so that Golly opens the file on the same board.
    constexpr std::int32_t origin = kBoardSide / 2;
    std::string out = "#CXRLE";
    if (!box.empty) {
        out += " Pos=" + std::to_string(box.left - origin) + "," + std::to_string(box.top - origin);
    }
    out += " Gen=" + std::to_string(board.generation) + "\n";
    out += "x = " + std::to_string(box.width) + ", y = " + std::to_string(box.height) +
           ", rule = " + FormatRule(board.rules) + std::string(TopologySuffix(topology)) + "\n";

    RunWriter runs(out);
    for (std::int32_t y = box.top; y < box.top + box.height; ++y) {
        // Runs of equal cells; dead cells at the end of a row are left out.
        std::int32_t x = box.left;
        while (x < box.left + box.width) {
            const bool alive = IsAlive(board.cells[CellIndex(x, y)]);
            std::int32_t end = x + 1;
            while (end < box.left + box.width && IsAlive(board.cells[CellIndex(end, y)]) == alive) ++end;
            if (alive || end < box.left + box.width) runs.Cells(end - x, alive ? 'o' : 'b');
            x = end;
        }
        runs.EndRow();
    }
    runs.Finish();
    return out;
}
