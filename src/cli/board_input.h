// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <memory>
#include <optional>
#include <string>

#include "engine/board_state.h"
#include "engine/game.h"
#include "storage/board_formats.h"
#include "storage/board_loading.h"

// A board read from a board file or made from a pattern, with what `info`
// tells about its origin.
struct TBoardInput {
    std::string name; // for messages: the path, or "standard input"
    TBoardFormat format = TBoardFormat::BoardFile;
    // The board with what it runs on: the file's topology, unless
    // --topology or --rule says.
    std::unique_ptr<TGame> game = std::make_unique<TGame>();
    TLoadReport report;
};

// "standard input" for "-", else the path.
std::string InputName(const std::string& path);

// Reads `path` ("-": standard input) as `format`; a pattern is placed on a new
// board. `rule` replaces the file's rule, also one the board cannot run.
// Unreadable files and bad data end the command with status 1; a pattern's
// place that does not fit is warned about on standard error.
TBoardInput ReadBoardInput(const std::string& path, TBoardFormat format, const std::optional<TRuleTable>& rule);

// The table for --rule; a rule it cannot express is a usage error.
TRuleTable ParseRuleOption(const std::string& text);
