// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <string>
#include <vector>

// Prints each warning on standard error, naming the file it concerns.
void WarnAbout(const std::vector<std::string>& warnings, const std::string& path);
