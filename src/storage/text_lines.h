// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <cstdint>
#include <string_view>

// Splits text into lines the way files from any system end them: "\r\n",
// "\n" or a lone "\r". A UTF-8 byte order mark at the start is skipped.
class TTextLines {
public:
    explicit TTextLines(std::string_view text) : rest_(text) {
        if (rest_.substr(0, 3) == "\xEF\xBB\xBF") rest_.remove_prefix(3);
    }

    // The next line without its ending; false once the text is used up.
    bool Next(std::string_view& line) {
        if (rest_.empty()) return false;
        const std::size_t end = rest_.find_first_of("\r\n");
        line = rest_.substr(0, end);
        if (end == std::string_view::npos) {
            rest_ = {};
        } else {
            const bool pair = rest_[end] == '\r' && end + 1 < rest_.size() && rest_[end + 1] == '\n';
            rest_.remove_prefix(end + (pair ? 2 : 1));
        }
        ++number_;
        return true;
    }

    // 1-based number of the line Next gave last.
    std::int32_t Number() const { return number_; }

private:
    std::string_view rest_;
    std::int32_t number_ = 0;
};

inline bool IsBlankChar(char c) { return c == ' ' || c == '\t' || c == '\f' || c == '\v'; }

inline std::string_view TrimBlanks(std::string_view text) {
    while (!text.empty() && IsBlankChar(text.front())) text.remove_prefix(1);
    while (!text.empty() && IsBlankChar(text.back())) text.remove_suffix(1);
    return text;
}
