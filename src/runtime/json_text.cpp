// SPDX-License-Identifier: GPL-3.0-or-later
#include "runtime/json_text.h"

#include <cstdio>

#include "runtime/utf8_text.h"

namespace {

void AppendEscape(std::string& quoted, unsigned code) {
    char escape[8];
    std::snprintf(escape, sizeof escape, "\\u%04x", code);
    quoted += escape;
}

} // namespace

std::string JsonString(const std::string& text) {
    std::string quoted = "\"";
    for (std::size_t at = 0; at < text.size();) {
        const char c = text[at];
        const std::size_t length = Utf8SequenceLength(text, at);
        if (length == 0) {
            // A byte of no UTF-8 (a file name may hold any) as Python's
            // surrogateescape decodes it, so that it can be had back.
            AppendEscape(quoted, 0xDC00U + static_cast<unsigned char>(c));
            ++at;
            continue;
        }
        if (c == '"' || c == '\\') {
            quoted += '\\';
            quoted += c;
        } else if (static_cast<unsigned char>(c) < 0x20) {
            AppendEscape(quoted, static_cast<unsigned char>(c));
        } else {
            quoted.append(text, at, length);
        }
        at += length;
    }
    return quoted + "\"";
}
