// SPDX-License-Identifier: GPL-3.0-or-later
#include "storage/pattern_rle_reader.h"

#include <algorithm>
#include <charconv>
#include <cstdint>
#include <limits>
#include <optional>
#include <string>

#include "storage/pattern_builder.h"
#include "storage/text_lines.h"

namespace {

bool StartsWith(std::string_view text, std::string_view prefix) { return text.substr(0, prefix.size()) == prefix; }

// A whole signed decimal number; numbers beyond 64 bits come back as nullopt
// through `overflow`.
std::optional<std::int64_t> ReadInteger(std::string_view text, bool& overflow) {
    text = TrimBlanks(text);
    if (!text.empty() && text.front() == '+') text.remove_prefix(1);
    std::int64_t value = 0;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    overflow = error == std::errc::result_out_of_range;
    if (text.empty() || end != text.data() + text.size() || (error != std::errc() && !overflow)) {
        overflow = false;
        return std::nullopt;
    }
    return overflow ? std::nullopt : std::optional<std::int64_t>(value);
}

class RleReader {
public:
    TExpected<TPattern, TPatternError> Read(std::string_view text) {
        TTextLines lines(text);
        std::string_view line;
        while (!ended_ && lines.Next(line)) {
            line_ = lines.Number();
            const std::string_view content = TrimBlanks(line);
            bool ok = true;
            if (content.empty()) {
                continue;
            } else if (content.front() == '#') {
                ok = ReadHashLine(content);
            } else if (!sawHeader_ && !sawData_ && IsHeader(content)) {
                std::string header(content);
                // A header cut after a comma goes on in the next line if that
                // holds more items; before the data the comma just ends it.
                TTextLines ahead = lines;
                std::string_view next;
                while (header.back() == ',' && ahead.Next(next) && !IsDataLine(next)) {
                    header += TrimBlanks(next);
                    lines = ahead;
                }
                ok = ReadHeader(header);
            } else {
                ok = ReadData(line);
            }
            if (!ok) return error_;
        }
        if (!sawHeader_ && !sawData_) {
            return Error(TPatternErrorCode::NoPattern, 0, 0, {});
        }
        return builder_.Finish();
    }

private:
    static bool IsHeader(std::string_view line) {
        return line.size() > 1 && line[0] == 'x' && (line[1] == '=' || IsBlankChar(line[1]));
    }

    // Runs or a comment: anything but a blank line or "key = value" items.
    static bool IsDataLine(std::string_view line) {
        line = TrimBlanks(line);
        return !line.empty() && (line.front() == '#' || line.find('=') == std::string_view::npos);
    }

    bool ReadHashLine(std::string_view content) {
        if (StartsWith(content, "#CXRLE")) {
            return ReadExtendedLine(content.substr(6));
        }
        // XLife's rule line; the header's rule wins.
        if (StartsWith(content, "#r") && (content.size() == 2 || IsBlankChar(content[2]))) {
            if (!ruleFromHeader_) SetRule(TrimBlanks(content.substr(2)), false);
        }
        return true;
    }

    // "Pos=X,Y Gen=G" in any order; other keywords are for other programs.
    bool ReadExtendedLine(std::string_view items) {
        while (!(items = TrimBlanks(items)).empty()) {
            std::size_t end = 0;
            while (end < items.size() && !IsBlankChar(items[end])) ++end;
            const std::string_view item = items.substr(0, end);
            items.remove_prefix(end);
            bool overflow = false;
            if (StartsWith(item, "Pos=")) {
                const std::string_view value = item.substr(4);
                const std::size_t comma = value.find(',');
                bool overflowY = false;
                const auto x =
                    comma == std::string_view::npos ? std::nullopt : ReadInteger(value.substr(0, comma), overflow);
                const auto y =
                    comma == std::string_view::npos ? std::nullopt : ReadInteger(value.substr(comma + 1), overflowY);
                if ((!x && !overflow) || (!y && !overflowY)) {
                    return Fail(TPatternErrorCode::BadExtendedLine, std::string(item));
                }
                // A position beyond any number is beyond the board as well.
                constexpr std::int64_t kFar = std::numeric_limits<std::int64_t>::max();
                builder_.Pattern().position = TPatternPosition{x.value_or(kFar), y.value_or(kFar)};
            } else if (StartsWith(item, "Gen=")) {
                const auto generation = ReadInteger(item.substr(4), overflow);
                if (!generation && !overflow) {
                    return Fail(TPatternErrorCode::BadExtendedLine, std::string(item));
                }
                if (overflow || *generation < std::numeric_limits<std::int32_t>::min() ||
                    *generation > std::numeric_limits<std::int32_t>::max()) {
                    return Fail(TPatternErrorCode::GenerationOutOfRange, std::string(item.substr(4)));
                }
                builder_.Pattern().generation = static_cast<std::int32_t>(*generation);
            }
        }
        return true;
    }

    // x = W, y = H, rule = R; the rule runs to the end, as it may hold commas.
    bool ReadHeader(std::string_view header) {
        sawHeader_ = true;
        std::int64_t width = 0;
        std::int64_t height = 0;
        std::string_view rest = header;
        while (!rest.empty()) {
            const std::size_t equals = rest.find('=');
            if (equals == std::string_view::npos) {
                if (TrimBlanks(rest).empty()) break;
                return Fail(TPatternErrorCode::BadHeader, std::string(header));
            }
            const std::string_view key = TrimBlanks(rest.substr(0, equals));
            rest.remove_prefix(equals + 1);
            if (key == "rule") {
                // Golly leaves out commas that end the header.
                std::string_view rule = TrimBlanks(rest);
                while (!rule.empty() && rule.back() == ',') rule = TrimBlanks(rule.substr(0, rule.size() - 1));
                SetRule(rule, true);
                break;
            }
            const std::size_t comma = rest.find(',');
            const std::string_view value = rest.substr(0, comma);
            rest = comma == std::string_view::npos ? std::string_view() : rest.substr(comma + 1);
            if (key == "x" || key == "y") {
                bool overflow = false;
                const auto number = ReadInteger(value, overflow);
                if ((!number && !overflow) || (number && *number < 0)) {
                    return Fail(TPatternErrorCode::BadHeader, std::string(header));
                }
                (key == "x" ? width : height) = number.value_or(TPatternBuilder::kLimit);
            }
        }
        builder_.Declare(width, height);
        return true;
    }

    void SetRule(std::string_view rule, bool fromHeader) {
        if (rule.empty()) return;
        builder_.Pattern().rule = std::string(rule);
        builder_.Pattern().ruleLine = line_;
        ruleFromHeader_ = fromHeader;
    }

    bool ReadData(std::string_view line) {
        sawData_ = true;
        for (std::size_t i = 0; i < line.size() && !ended_; ++i) {
            const char c = line[i];
            column_ = static_cast<std::int32_t>(i + 1);
            if (c >= '0' && c <= '9') {
                // Held at the limit before it could overflow: a count may have any number of digits.
                const std::int64_t digit = c - '0';
                count_ =
                    count_ > (TPatternBuilder::kLimit - digit) / 10 ? TPatternBuilder::kLimit : count_ * 10 + digit;
                continue;
            }
            if (IsBlankChar(c)) continue; // a count may stand apart from its tag
            const std::int64_t run = count_ > 0 ? count_ : 1;
            count_ = 0;
            if (c == '!') {
                ended_ = true;
            } else if (c == '$') {
                y_ = AddCapped(y_, run);
                x_ = 0;
            } else if (c == 'b' || c == '.') {
                x_ = AddCapped(x_, run);
            } else if (c >= 'p' && c <= 'y' && i + 1 < line.size() && line[i + 1] >= 'A' && line[i + 1] <= 'X') {
                return FailState((c - 'p' + 1) * 24 + (line[i + 1] - 'A' + 1), line.substr(i, 2));
            } else if (c == 'z') {
                // Golly skips it, count and all, without moving on.
            } else if (c == 'o' || c == 'A' || c == 'x' || c == 'y') {
                builder_.AddLive(x_, y_, run);
                x_ = AddCapped(x_, run);
            } else if (c >= 'B' && c <= 'X') {
                return FailState(c - 'A' + 1, line.substr(i, 1));
            } else {
                return Fail(TPatternErrorCode::UnexpectedCharacter, std::string(1, c));
            }
        }
        column_ = 0;
        return true;
    }

    bool FailState(int state, std::string_view letters) {
        Fail(TPatternErrorCode::MultiState, std::string(letters));
        error_.state = state;
        return false;
    }

    bool Fail(TPatternErrorCode code, std::string text) {
        error_ = Error(code, line_, column_, std::move(text));
        return false;
    }

    static TPatternError Error(TPatternErrorCode code, std::int32_t line, std::int32_t column, std::string text) {
        TPatternError error;
        error.code = code;
        error.line = line;
        error.column = column;
        error.text = std::move(text);
        return error;
    }

    TPatternBuilder builder_;
    TPatternError error_;
    std::int32_t line_ = 0;
    std::int32_t column_ = 0;
    std::int64_t x_ = 0;
    std::int64_t y_ = 0;
    std::int64_t count_ = 0;
    bool sawHeader_ = false;
    bool sawData_ = false;
    bool ruleFromHeader_ = false;
    bool ended_ = false;
};

} // namespace

TExpected<TPattern, TPatternError> ReadRlePattern(std::string_view text) { return RleReader().Read(text); }
