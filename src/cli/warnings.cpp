// SPDX-License-Identifier: GPL-3.0-or-later
#include "cli/warnings.h"

#include <iostream>

#include "cli/file_format.h"

// Writes one line per warning, nothing for an empty list, and calls a standard stream by name
// instead of its path.
void WarnAbout(const std::vector<std::string>& warnings, const std::string& path) {
    const std::string name = IsStandardStream(path) ? "standard output" : path;
    for (const std::string& warning : warnings) {
        std::cerr << "zoltemia-cli: warning: " << name << ": " << warning << "\n";
    }
}
