// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <filesystem>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "storage/pattern_reader.h"

// Every format a board is read from or written to, in one table: the window's
// open dialog, the command line's --from/--to and extensions, and the loss
// warnings all come from here. A new format is one row, its reader and writer.

enum class TBoardFormat { BoardFile, Rle, Plaintext };

// What a board holds beyond its live cells, as flags: what a format keeps.
enum TBoardContent : unsigned {
    kContentRule = 1U << 0,          // the rule in B/S notation
    kContentOddRuleCodes = 1U << 1,  // rule codes other than 0, 1 and 2
    kContentGeneration = 1U << 2,    // the generation counter
    kContentOddCellValues = 1U << 3, // cells holding values other than 0 and 1
    kContentPosition = 1U << 4,      // where the live cells are; without it a load centres them
    kContentTopology = 1U << 5,      // the torus; without it a load gives walls
    kContentEverything = (1U << 6) - 1,
};

struct TBoardFormatRow {
    TBoardFormat format;
    std::string name;                    // for --from and --to: "rle"
    std::vector<std::string> extensions; // without the dot, lower case, told in any case
    std::string description;             // "RLE pattern"
    // The pattern syntax for a pattern, which is placed on a new board; none
    // for a whole board record.
    std::optional<TPatternFormat> pattern;
    unsigned holds; // TBoardContent flags
};

std::span<const TBoardFormatRow> BoardFormats();
const TBoardFormatRow& BoardFormatRow(TBoardFormat format);

// By name, in any case.
std::optional<TBoardFormat> BoardFormatFromName(std::string_view name);
// By the name's extension, in any case.
std::optional<TBoardFormat> BoardFormatFromExtension(const std::filesystem::path& path);
