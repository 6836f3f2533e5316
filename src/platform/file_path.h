// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <filesystem>

#include <QString>

// A file name from Qt (a dialog, a drop, the program's folder) as the path the
// file functions take, in the system's own encoding of file names.
std::filesystem::path ToPath(const QString& fileName);
