// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <string>

#include "storage/board_formats.h"

// The kinds of file the tool reads and writes, told by extension or named
// with --from / --to: the board formats of storage's table, and the pictures
// only render makes.
enum class TPictureFormat { Png, Gif };

// "-" stands for standard input or output.
inline bool IsStandardStream(const std::string& path) { return path == "-"; }

// "lfd, rle or cells": the names --from and --to take for boards.
std::string BoardFormatNames();

// The format of `path`: `named` when given, else its extension. Anything else
// is a usage error that says what to do; `option` is --from or --to.
TBoardFormat ResolveBoardFormat(const std::string& path, const std::string& named, const char* option);
TPictureFormat ResolvePictureFormat(const std::string& path, const std::string& named);
