// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>

#include "cli/file_format.h"
#include "engine/board_state.h"
#include "storage/pattern_placement.h"

// A board read from a board file or made from a pattern, with what `info`
// tells about its origin.
struct TBoardInput {
    std::string name; // for messages: the path, or "standard input"
    TFileFormat format = TFileFormat::Board;
    std::unique_ptr<TBoardState> board = std::make_unique<TBoardState>();
    std::int32_t storedPopulation = 0; // a board file's own count
    // A pattern's box and where it went.
    std::int32_t boxWidth = 0;
    std::int32_t boxHeight = 0;
    TPlacement placement;
};

// "standard input" for "-", else the path.
std::string InputName(const std::string& path);

// Reads `path` ("-": standard input) as `format`; a pattern is placed on a new
// board. `rule` replaces the file's rule, also one the board cannot run.
// Unreadable files and bad data end the command with status 1.
TBoardInput ReadBoardInput(const std::string& path, TFileFormat format, const std::optional<TRuleTable>& rule);

// The table for --rule; a rule it cannot express is a usage error.
TRuleTable ParseRuleOption(const std::string& text);
