// SPDX-License-Identifier: GPL-3.0-or-later
#include "cli/decimal_number.h"

#include <algorithm>
#include <string>
#include <string_view>

CLI::Validator DecimalNumber() {
    return CLI::Validator(
        [](std::string& value) -> std::string {
            std::string_view digits = value;
            const bool negative = !digits.empty() && digits.front() == '-';
            if (negative) digits.remove_prefix(1);
            const auto isDigit = [](char c) { return c >= '0' && c <= '9'; };
            if (digits.empty() || !std::all_of(digits.begin(), digits.end(), isDigit)) {
                return value + " is not a decimal number";
            }
            // Without its leading zeros nothing can read it as octal.
            const std::size_t first = std::min(digits.find_first_not_of('0'), digits.size() - 1);
            value = (negative ? "-" : "") + std::string(digits.substr(first));
            return {};
        },
        "");
}
