// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <string>

// `text` as a JSON string literal, quotes included, always valid UTF-8: a
// byte that is no part of UTF-8 becomes the lone surrogate U+DC00 + byte, as
// Python's "surrogateescape" error handler reads it.
std::string JsonString(const std::string& text);
