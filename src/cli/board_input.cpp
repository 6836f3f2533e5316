// SPDX-License-Identifier: GPL-3.0-or-later
#include "cli/board_input.h"

#include <fcntl.h>

#include <cerrno>
#include <cstring>

#include "cli/cli_error.h"
#include "cli/error_text.h"
#include "cli/file_format.h"
#include "cli/warnings.h"
#include "engine/rule_notation.h"
#include "storage/host_file.h"

namespace {

// Named pipes are read like any file here, waiting for their writer: a shell's
// process substitution hands the tool one.
std::string ReadAllBytes(const std::string& path, const std::string& name) {
    FileDescriptor opened;
    int fd = 0; // standard input
    if (!IsStandardStream(path)) {
        opened = FileDescriptor(::open(path.c_str(), O_RDONLY | O_CLOEXEC));
        if (!opened) FailInput(name + ": " + std::strerror(errno));
        fd = opened.Get();
    }
    auto bytes = ReadInputBytes(fd);
    if (!bytes) FailInput(name + ": " + DescribeLoadError(bytes.error(), TBoardFormat::BoardFile));
    return std::move(*bytes);
}

} // namespace

std::string InputName(const std::string& path) { return IsStandardStream(path) ? "standard input" : path; }

TBoardInput ReadBoardInput(const std::string& path, TBoardFormat format, const std::optional<TRuleTable>& rule) {
    TBoardInput input;
    input.name = InputName(path);
    input.format = format;
    const auto loaded = LoadBoard(ReadAllBytes(path, input.name), format, rule, *input.board);
    if (!loaded) FailInput(input.name + ": " + DescribeLoadError(loaded.error(), format));
    input.report = *loaded;
    if (loaded->positionIgnored) {
        WarnAbout({"the pattern's place (#CXRLE Pos) does not fit on the board; it is centred instead"}, input.name);
    }
    return input;
}

TRuleTable ParseRuleOption(const std::string& text) {
    const auto rules = ParseRule(text);
    if (!rules) FailUsage("--rule " + DescribeRuleError(rules.error()));
    return *rules;
}
