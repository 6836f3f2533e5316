// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <cstdint>
#include <string>

#include "engine/rule_notation.h"

// Why a text is not a pattern the board can take. The fields besides `code`
// hold what explains it, so that every front end can say it in its own words.

enum class TPatternErrorCode {
    NoPattern,            // no header, no row, no cell: nothing to read
    BadHeader,            // an RLE header "x = …, y = …" that does not read; `text`
    UnexpectedCharacter,  // `text` at `line`, `column`
    MultiState,           // a cell in `state` 2 or more (multi-state RLE)
    BadExtendedLine,      // a #CXRLE Pos or Gen that does not read; `text`
    GenerationOutOfRange, // a #CXRLE Gen beyond the 32-bit counter; `text`
    TooLarge,             // a box of `width` x `height`, beyond 96 x 96
    BadRule,              // the rule written at `line` is refused; `rule`
};

struct TPatternError {
    TPatternErrorCode code = TPatternErrorCode::NoPattern;
    std::int32_t line = 0;   // 1-based; 0 where no line applies
    std::int32_t column = 0; // 1-based; 0 where no column applies
    std::string text;
    std::int32_t state = 0;
    std::int64_t width = 0;
    std::int64_t height = 0;
    TRuleError rule;
};
