// SPDX-License-Identifier: GPL-3.0-or-later
// Parses any bytes as a rule. A rule that parses is written in B/S notation
// and parsed again: the same table must come back. A refused rule must say
// where, within the text.
#include <cstdint>
#include <string_view>

#include "engine/rule_notation.h"

#include "fuzz_check.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const auto rules = ParseRule(std::string_view(reinterpret_cast<const char*>(data), size));
    if (!rules) {
        const TRuleError& error = rules.error();
        Expect(error.position <= static_cast<std::int32_t>(error.rule.size()));
        Expect(error.rule.size() <= size);
        return 0;
    }
    Expect(HasOnlyKnownCodes(*rules));
    const auto again = ParseRule(FormatRule(*rules));
    Expect(again.has_value() && *again == *rules);
    return 0;
}
