// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

// The kinds of file the tool reads and writes, told by extension or named
// with --from / --to.
enum class TFileFormat { Board, Rle, Plaintext, Png, Gif };

// "lfd", "rle", "cells", "png", "gif", in any case.
std::optional<TFileFormat> FormatFromName(std::string_view name);
std::optional<TFileFormat> FormatFromExtension(const std::string& path);
std::string FormatName(TFileFormat format);        // "rle"
std::string FormatDescription(TFileFormat format); // "RLE pattern"

inline const std::vector<std::string> kBoardFormatNames = {"lfd", "rle", "cells"};
inline const std::vector<std::string> kPictureFormatNames = {"png", "gif"};

// "-" stands for standard input or output.
inline bool IsStandardStream(const std::string& path) { return path == "-"; }

// The format of `path`: `named` when given, else its extension, which must be
// one of `allowed`. Anything else is a usage error that says what to do.
TFileFormat ResolveFormat(const std::string& path, const std::string& named, const std::vector<std::string>& allowed,
                          const char* option);
