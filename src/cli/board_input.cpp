// SPDX-License-Identifier: GPL-3.0-or-later
#include "cli/board_input.h"

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <memory>

#include "cli/cli_error.h"
#include "cli/error_text.h"
#include "engine/rule_notation.h"
#include "storage/board_image.h"
#include "storage/pattern_reader.h"
#include "storage/pattern_rule.h"

namespace {

// Far beyond any pattern that fits the board, with room for long comments.
constexpr std::size_t kMaxInputBytes = 16 * 1024 * 1024;

struct FileCloser {
    void operator()(std::FILE* file) const { std::fclose(file); }
};

// Named pipes are read like any file here: a shell's process substitution
// hands the tool one, and a command line may wait for its input.
std::string ReadAllBytes(const std::string& path, const std::string& name) {
    std::unique_ptr<std::FILE, FileCloser> opened;
    std::FILE* file = stdin;
    if (!IsStandardStream(path)) {
        errno = 0;
        opened.reset(std::fopen(path.c_str(), "rb"));
        if (!opened) FailInput(name + ": " + std::strerror(errno));
        file = opened.get();
    }
    std::string bytes;
    char chunk[65536];
    std::size_t got = 0;
    while ((got = std::fread(chunk, 1, sizeof chunk, file)) > 0) {
        bytes.append(chunk, got);
        if (bytes.size() > kMaxInputBytes) {
            FailInput(name + ": larger than 16 MiB, far more than any board or pattern it could hold");
        }
    }
    if (std::ferror(file)) FailInput(name + ": " + std::strerror(errno != 0 ? errno : EIO));
    return bytes;
}

void DecodeBoardFile(const std::string& bytes, TBoardInput& input) {
    TBoardImage image;
    if (bytes.size() != image.size()) {
        FailInput(input.name + ": not a board file: a board file is exactly " + std::to_string(image.size()) +
                  " bytes long, this is " + std::to_string(bytes.size()));
    }
    std::copy(bytes.begin(), bytes.end(), image.begin());
    DecodeBoard(image, *input.board);
    input.storedPopulation = input.board->population;
}

void PlacePatternText(const std::string& text, const std::optional<TRuleTable>& rule, TBoardInput& input) {
    const TPatternFormat format =
        input.format == TFileFormat::Plaintext ? TPatternFormat::Plaintext : TPatternFormat::Rle;
    const auto pattern = ReadPattern(text, format);
    if (!pattern) FailInput(input.name + ": " + DescribePatternError(pattern.error(), format));
    const auto rules = rule ? TExpected<TRuleTable, TPatternError>(*rule) : PatternRule(*pattern);
    if (!rules) FailInput(input.name + ": " + DescribePatternError(rules.error(), format));
    PlacePattern(*pattern, *rules, *input.board);
    input.boxWidth = pattern->width;
    input.boxHeight = pattern->height;
    input.placement = PatternPlacement(*pattern);
    input.storedPopulation = input.board->population;
}

} // namespace

std::string InputName(const std::string& path) { return IsStandardStream(path) ? "standard input" : path; }

TBoardInput ReadBoardInput(const std::string& path, TFileFormat format, const std::optional<TRuleTable>& rule) {
    TBoardInput input;
    input.name = InputName(path);
    input.format = format;
    const std::string bytes = ReadAllBytes(path, input.name);
    if (format == TFileFormat::Board) {
        DecodeBoardFile(bytes, input);
        if (rule) input.board->rules = *rule;
    } else {
        PlacePatternText(bytes, rule, input);
    }
    return input;
}

TRuleTable ParseRuleOption(const std::string& text) {
    const auto rules = ParseRule(text);
    if (!rules) FailUsage("--rule " + DescribeRuleError(rules.error()));
    return *rules;
}
