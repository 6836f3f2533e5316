// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <string>

// `text` as a JSON string literal, quotes included.
std::string JsonString(const std::string& text);
