// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <string_view>

#include "engine/expected.h"
#include "storage/pattern.h"
#include "storage/pattern_error.h"

// Reads run-length encoded text (.rle) as LifeWiki and Golly write it:
// - lines starting with '#' are comments anywhere before the end: #N, #C, #O…;
//   "#CXRLE Pos=X,Y Gen=G" gives position and generation, and "#r RULE" the
//   rule where the header names none;
// - an optional header "x = W, y = H, rule = R" as the first other line, its
//   items in any spacing, unknown items ignored, continued on the next line
//   when it ends with a comma; no rule means B3/S23;
// - runs "<count><tag>": b or . dead, o or A alive, $ ends a row; x, y, z are
//   alive too (marked cells); B..X and pA..yO are the states 2 and above of
//   multi-state rules, which the board cannot hold;
// - blank lines, blanks between runs, CRLF; everything after '!' is ignored,
//   and the '!' itself may be missing.
TExpected<TPattern, TPatternError> ReadRlePattern(std::string_view text);
