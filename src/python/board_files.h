// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <filesystem>
#include <optional>
#include <string>

#include "engine/board_state.h"
#include "engine/topology.h"

// Boards to and from files through storage's one door, every format it knows:
// by `format` ("lfd", "rle", "cells") or else by the name's extension. What a
// load or a write could not keep is a Python UserWarning worded as the command
// line's; errors are raised as python_errors.h says.

// The topology an RLE's rule names (:T96,96), else the wall.
TTopology LoadBoardFile(const std::filesystem::path& path, const std::optional<std::string>& format,
                        const std::optional<TRuleTable>& rule, TBoardState& board);

void SaveBoardFile(const TBoardState& board, TTopology topology, const std::filesystem::path& path,
                   const std::optional<std::string>& format);
