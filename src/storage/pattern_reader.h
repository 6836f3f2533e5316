// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <string_view>

#include "engine/expected.h"
#include "storage/pattern.h"
#include "storage/pattern_error.h"

enum class TPatternFormat { Rle, Plaintext };

// Tells RLE from plaintext by the first line that says something: '!' or a
// row of '.', 'O' and '*' is plaintext, anything else RLE. For text of no
// known origin, such as the clipboard's.
TPatternFormat DetectPatternFormat(std::string_view text);

TExpected<TPattern, TPatternError> ReadPattern(std::string_view text, TPatternFormat format);
TExpected<TPattern, TPatternError> ReadPattern(std::string_view text);
