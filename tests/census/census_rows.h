// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <filesystem>
#include <string>

// A census database read back with SQLite alone, as text to compare.

// Every row of `sql`, one line each, columns ended by '|', NULL as "NULL".
std::string Rows(const std::filesystem::path& path, const std::string& sql);

// The whole census but the program's version: the parameters, every soup row
// and every rules row, the thumbnail in hexadecimal.
std::string CensusRows(const std::filesystem::path& path);
