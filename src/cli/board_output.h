// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <string>
#include <string_view>

// Writes `bytes` to standard output for "-", as a stream to an existing
// character device or named pipe, else replaces the file at `path` all or
// nothing. A failure ends the command with status 1.
void WriteOutput(const std::string& path, std::string_view bytes);

// An existing device or named pipe (/dev/null, a process substitution) takes
// the bytes as a stream, as from cat; there is no file to replace.
bool IsStreamTarget(const std::string& path);
