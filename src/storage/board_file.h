// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <filesystem>

#include "engine/board_state.h"
#include "runtime/in_out_error.h"

// A board file is the 73772-byte little-endian image of one TBoardState.

// Writes `state` to `path`, replacing it atomically and durably (see
// WriteFileAtomically): every failure raises EInOutError, and one before the
// replacement leaves the previous file as it was.
void SaveBoardFile(const std::filesystem::path& path, const TBoardState& state);

// Reads `path` into `buffer`. Returns false (buffer untouched) unless it is a
// regular file exactly one record long and readable; anything else (a FIFO, a
// terminal, a device) is rejected at once, without waiting for input. Raises
// EInOutError if the file cannot be opened.
bool LoadBoardFile(const std::filesystem::path& path, TBoardState& buffer);
