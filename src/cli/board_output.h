// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <string>
#include <string_view>

// Writes `bytes` to standard output for "-", as a stream to an existing
// character device or named pipe, else replaces the file at `path` all or
// nothing. A failure ends the command with status 1.
void WriteOutput(const std::string& path, std::string_view bytes);
