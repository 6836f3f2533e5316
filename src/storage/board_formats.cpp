// SPDX-License-Identifier: GPL-3.0-or-later
#include "storage/board_formats.h"

#include <algorithm>
#include <cctype>

namespace {

const TBoardFormatRow kRows[] = {
    // The record's layout is fixed: it has no room for the topology.
    {TBoardFormat::BoardFile, "lfd", {"lfd"}, "board file", std::nullopt, kContentEverything & ~kContentTopology},
    {TBoardFormat::Rle,
     "rle",
     {"rle"},
     "RLE pattern",
     TPatternFormat::Rle,
     kContentRule | kContentGeneration | kContentPosition | kContentTopology},
    {TBoardFormat::Plaintext, "cells", {"cells"}, "plaintext pattern", TPatternFormat::Plaintext, 0},
};

std::string Lowered(std::string_view text) {
    std::string out(text);
    std::transform(out.begin(), out.end(), out.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return out;
}

} // namespace

std::span<const TBoardFormatRow> BoardFormats() { return kRows; }

const TBoardFormatRow& BoardFormatRow(TBoardFormat format) {
    return *std::find_if(std::begin(kRows), std::end(kRows),
                         [format](const TBoardFormatRow& row) { return row.format == format; });
}

std::optional<TBoardFormat> BoardFormatFromName(std::string_view name) {
    const std::string lowered = Lowered(name);
    for (const TBoardFormatRow& row : kRows) {
        if (lowered == row.name) return row.format;
    }
    return std::nullopt;
}

std::optional<TBoardFormat> BoardFormatFromExtension(const std::filesystem::path& path) {
    const std::string extension = path.extension().string();
    if (extension.size() < 2) return std::nullopt;
    const std::string lowered = Lowered(std::string_view(extension).substr(1));
    for (const TBoardFormatRow& row : kRows) {
        if (std::find(row.extensions.begin(), row.extensions.end(), lowered) != row.extensions.end()) {
            return row.format;
        }
    }
    return std::nullopt;
}
