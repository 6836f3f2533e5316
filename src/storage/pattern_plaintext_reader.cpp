// SPDX-License-Identifier: GPL-3.0-or-later
#include "storage/pattern_plaintext_reader.h"

#include <string>

#include "storage/pattern_builder.h"
#include "storage/text_lines.h"

TExpected<TPattern, TPatternError> ReadPlaintextPattern(std::string_view text) {
    TPatternBuilder builder;
    TTextLines lines(text);
    std::string_view line;
    std::int64_t row = 0;    // rows so far, blank ones included
    std::int64_t height = 0; // up to the last row that is not blank
    bool sawRow = false;
    while (lines.Next(line)) {
        if (!line.empty() && line.front() == '!') continue;
        while (!line.empty() && IsBlankChar(line.back())) line.remove_suffix(1);
        if (line.empty() && !sawRow) continue;
        sawRow = true;
        for (std::size_t i = 0; i < line.size(); ++i) {
            const char c = line[i];
            if (c == 'O' || c == '*') {
                builder.AddLive(static_cast<std::int64_t>(i), row, 1);
            } else if (c != '.') {
                TPatternError error;
                error.code = TPatternErrorCode::UnexpectedCharacter;
                error.line = lines.Number();
                error.column = static_cast<std::int32_t>(i + 1);
                error.text = std::string(1, c);
                return error;
            }
        }
        builder.Declare(static_cast<std::int64_t>(line.size()), 0);
        row = AddCapped(row, 1);
        if (!line.empty()) height = row;
    }
    if (!sawRow) {
        return TPatternError{};
    }
    builder.Declare(0, height);
    return builder.Finish();
}
