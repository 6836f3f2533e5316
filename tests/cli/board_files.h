// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <filesystem>
#include <memory>

#include "engine/board_state.h"

// Board files written and read with the storage library, for checking what
// the tool reads and writes.
void WriteBoardFile(const std::filesystem::path& path, const TBoardState& board);
// A file of the wrong size fails the calling test and reads as far as it goes.
std::unique_ptr<TBoardState> ReadBoardFile(const std::filesystem::path& path);
