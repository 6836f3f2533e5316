// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "cli/file_format.h"
#include "engine/board_state.h"

// The bytes of `board` as a board file, RLE or plaintext.
std::string EncodeBoardAs(const TBoardState& board, TFileFormat format);

// What writing `board` as `format` leaves out or changes, one sentence each,
// so that nothing is lost without a word: rule codes and cell values the
// patterns cannot hold, and the rule and generation plaintext has no room for.
std::vector<std::string> LossWarnings(const TBoardState& board, TFileFormat format);

// Writes `bytes` to standard output for "-", as a stream to an existing
// character device or named pipe, else replaces the file at `path` all or
// nothing. A failure ends the command with status 1.
void WriteOutput(const std::string& path, std::string_view bytes);
