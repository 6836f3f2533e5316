// SPDX-License-Identifier: GPL-3.0-or-later
#include "cli/board_input.h"

#include "options/command_error.h"
#include "cli/file_format.h"
#include "cli/warnings.h"
#include "english/error_text.h"
#include "english/warning_text.h"
#include "engine/rule_input.h"

namespace {

// Named pipes are read like any file here, waiting for their writer: a shell's
// process substitution hands the tool one.
std::string ReadAllBytes(const std::string& path, const std::string& name) {
    auto bytes = IsStandardStream(path) ? ReadInputBytes(0) : ReadPathBytes(path);
    if (!bytes) FailInput(name + ": " + DescribeLoadError(bytes.error(), TBoardFormat::BoardFile));
    return std::move(*bytes);
}

} // namespace

std::string InputName(const std::string& path) { return IsStandardStream(path) ? "standard input" : path; }

TBoardInput ReadBoardInput(const std::string& path, TBoardFormat format, const std::optional<TRuleTable>& rule) {
    TBoardInput input;
    input.name = InputName(path);
    input.format = format;
    const auto loaded = LoadBoard(ReadAllBytes(path, input.name), format, rule, input.game->board);
    if (!loaded) FailInput(input.name + ": " + DescribeLoadError(loaded.error(), format));
    input.report = *loaded;
    if (loaded->positionIgnored) {
        WarnAbout({kPlaceIgnoredWarning}, input.name);
    }
    return input;
}

TRuleTable ParseRuleOption(const std::string& text) {
    const auto rules = ParseRuleInput(text);
    if (!rules) FailUsage(DescribeRuleOptionError("--rule", rules.error()));
    return *rules;
}
