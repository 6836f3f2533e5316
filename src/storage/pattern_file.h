// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <cstddef>
#include <filesystem>
#include <optional>
#include <string>

#include "engine/expected.h"
#include "storage/pattern_reader.h"

// Pattern files as the window opens them: which names are patterns, and their
// text, read without waiting on anything that is not a regular file.

// Far beyond any pattern that fits the board, with room for long comments.
inline constexpr std::size_t kMaxPatternFileBytes = 16 * 1024 * 1024;

// RLE for a name ending in ".rle", plaintext for ".cells", in any case;
// nothing for any other name.
std::optional<TPatternFormat> PatternFileFormat(const std::filesystem::path& path);

enum class TPatternFileProblem {
    NotRegularFile, // a FIFO, terminal, device or folder
    Unreadable,     // the read failed
    TooLarge,       // beyond kMaxPatternFileBytes
};

// The whole text of the file. A file that cannot be opened at all raises
// EInOutError, as a board file does.
TExpected<std::string, TPatternFileProblem> ReadPatternFileText(const std::filesystem::path& path);
