// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <string_view>

#include "engine/expected.h"
#include "storage/pattern.h"
#include "storage/pattern_error.h"

// Reads plaintext (.cells) as LifeWiki writes it: lines starting with '!' are
// comments, every other line is a row of cells, '.' dead and 'O' or '*'
// alive. The box is the rows and the longest row; blank lines before the first
// row and after the last are no rows, blanks at a row's end are ignored.
TExpected<TPattern, TPatternError> ReadPlaintextPattern(std::string_view text);
