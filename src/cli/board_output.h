// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "engine/board_state.h"
#include "storage/board_writing.h"

// The losses WriteBoard reports for `board`, one sentence each in English.
std::vector<std::string> LossWarnings(const TBoardState& board, const std::vector<TBoardLoss>& losses);

// Writes `bytes` to standard output for "-", as a stream to an existing
// character device or named pipe, else replaces the file at `path` all or
// nothing. A failure ends the command with status 1.
void WriteOutput(const std::string& path, std::string_view bytes);
