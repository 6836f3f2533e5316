// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <cstddef>
#include <string_view>

// UTF-8 as the standard defines it: overlong forms, surrogates and code
// points above U+10FFFF are no UTF-8.

// The length of the UTF-8 sequence that starts at text[at], or 0 where the
// bytes from there are none.
std::size_t Utf8SequenceLength(std::string_view text, std::size_t at);

bool IsUtf8(std::string_view text);
