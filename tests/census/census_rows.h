// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <filesystem>
#include <string>

// A census database read back with SQLite alone, as text to compare.

// Every row of `sql`, one line each, columns ended by '|', NULL as "NULL".
std::string Rows(const std::filesystem::path& path, const std::string& sql);

// The whole census but the program's version: the parameters, every soup row
// with its objects and every rules row with its objects, the thumbnail in
// hexadecimal.
std::string CensusRows(const std::filesystem::path& path);

// Turns a census into one as written before objects were counted (schema
// version 1): the same rows without their objects columns and tables.
void ForgetObjects(const std::filesystem::path& path);
