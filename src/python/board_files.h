// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <filesystem>
#include <optional>
#include <string>

#include "engine/board_state.h"

// Boards to and from files through storage's one door, every format it knows:
// by `format` ("lfd", "rle", "cells") or else by the name's extension. What a
// load or a write could not keep is a Python UserWarning worded as the command
// line's; errors are raised as python_errors.h says.

void LoadBoardFile(const std::filesystem::path& path, const std::optional<std::string>& format,
                   const std::optional<TRuleTable>& rule, TBoardState& board);

void SaveBoardFile(const TBoardState& board, const std::filesystem::path& path,
                   const std::optional<std::string>& format);
