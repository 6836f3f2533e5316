// SPDX-License-Identifier: GPL-3.0-or-later
#include "life_rle.h"

#include <algorithm>
#include <cctype>
#include <cstddef>
#include <cstdint>

namespace {

constexpr std::size_t kLineLength = 70; // longest line the format allows

// Appends one run, breaking the line where it would grow too long.
void AppendRun(std::string& text, std::size_t& lineStart, std::int32_t count, char tag) {
    std::string run = count > 1 ? std::to_string(count) : std::string();
    run += tag;
    if (text.size() - lineStart + run.size() > kLineLength) {
        text += '\n';
        lineStart = text.size();
    }
    text += run;
}

} // namespace

std::string CellsToRle(const TCellGrid& cells, std::string_view rule) {
    // Golly centres a bounded plane on the origin; the board fills it exactly.
    const std::string side = std::to_string(kBoardSide);
    const std::string corner = std::to_string(-kBoardSide / 2);
    std::string text = "#CXRLE Pos=" + corner + "," + corner + "\nx = " + side + ", y = " + side + ", rule = ";
    text += rule;
    text += '\n';
    std::size_t lineStart = text.size();
    std::int32_t rowEnds = 0; // ends of rows not yet written
    for (std::int32_t y = 0; y < kBoardSide; ++y) {
        for (std::int32_t x = 0; x < kBoardSide;) {
            const bool live = IsAlive(cells[CellIndex(x, y)]);
            std::int32_t run = 1;
            while (x + run < kBoardSide && IsAlive(cells[CellIndex(x + run, y)]) == live) ++run;
            if (!live && x + run == kBoardSide) break; // dead cells at the end of a row are implied
            if (rowEnds > 0) AppendRun(text, lineStart, rowEnds, '$');
            rowEnds = 0;
            AppendRun(text, lineStart, run, live ? 'o' : 'b');
            x += run;
        }
        ++rowEnds;
    }
    text += "!\n";
    return text;
}

bool RleToCells(std::string_view text, TCellGrid& cells) {
    cells.fill(cellDead);
    std::int32_t x = 0;
    std::int32_t y = 0;
    std::int32_t count = 0;
    std::size_t at = 0;
    while (at < text.size()) {
        const std::size_t lineEnd = std::min(text.find('\n', at), text.size());
        const std::string_view line = text.substr(at, lineEnd - at);
        at = lineEnd + 1;
        if (line.empty() || line[0] == '#' || line[0] == 'x') continue; // comments and the header
        for (const char c : line) {
            if (std::isdigit(static_cast<unsigned char>(c))) {
                count = count * 10 + (c - '0');
                if (count > kCellCount) return false;
                continue;
            }
            const std::int32_t run = count == 0 ? 1 : count;
            count = 0;
            if (c == 'b' || c == '.') {
                x += run;
            } else if (c == 'o' || c == 'A') {
                if (y >= kBoardSide || x + run > kBoardSide) return false;
                for (std::int32_t i = 0; i < run; ++i) cells[CellIndex(x++, y)] = cellAlive;
            } else if (c == '$') {
                y += run;
                x = 0;
            } else if (c == '!') {
                return true;
            } else if (!std::isspace(static_cast<unsigned char>(c))) {
                return false;
            }
        }
    }
    return false; // no closing '!'
}

TCellGrid AlignedToCorner(const TCellGrid& cells) {
    std::int32_t left = kBoardSide;
    std::int32_t top = kBoardSide;
    for (std::int32_t x = 0; x < kBoardSide; ++x)
        for (std::int32_t y = 0; y < kBoardSide; ++y)
            if (IsAlive(cells[CellIndex(x, y)])) {
                left = std::min(left, x);
                top = std::min(top, y);
            }
    TCellGrid aligned{};
    for (std::int32_t x = left; x < kBoardSide; ++x)
        for (std::int32_t y = top; y < kBoardSide; ++y)
            if (IsAlive(cells[CellIndex(x, y)])) aligned[CellIndex(x - left, y - top)] = cellAlive;
    return aligned;
}
