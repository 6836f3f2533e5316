// SPDX-License-Identifier: GPL-3.0-or-later
#include "storage/pattern_reader.h"

#include "storage/pattern_plaintext_reader.h"
#include "storage/pattern_rle_reader.h"
#include "storage/text_lines.h"

TPatternFormat DetectPatternFormat(std::string_view text) {
    TTextLines lines(text);
    std::string_view line;
    while (lines.Next(line)) {
        const std::string_view content = TrimBlanks(line);
        if (content.empty()) continue;
        if (content.front() == '!') return TPatternFormat::Plaintext;
        const bool cellsOnly = content.find_first_not_of(".O*") == std::string_view::npos;
        return cellsOnly ? TPatternFormat::Plaintext : TPatternFormat::Rle;
    }
    return TPatternFormat::Rle;
}

TExpected<TPattern, TPatternError> ReadPattern(std::string_view text, TPatternFormat format) {
    switch (format) {
    case TPatternFormat::Rle:
        return ReadRlePattern(text);
    case TPatternFormat::Plaintext:
        return ReadPlaintextPattern(text);
    }
    return TPatternError{}; // not reached: the switch names every format
}

TExpected<TPattern, TPatternError> ReadPattern(std::string_view text) {
    return ReadPattern(text, DetectPatternFormat(text));
}
