// SPDX-License-Identifier: GPL-3.0-or-later
#include "storage/board_loading.h"

#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>

#include "engine/rule_notation.h"
#include "storage/board_image.h"
#include "storage/host_file.h"
#include "storage/pattern_rule.h"

namespace {

TLoadError Refusal(TLoadErrorCode code) {
    TLoadError error;
    error.code = code;
    return error;
}

TLoadResult LoadRecord(std::string_view bytes, const std::optional<TRuleTable>& rule, TBoardState& board) {
    TBoardImage image;
    if (bytes.size() != image.size()) {
        TLoadError error = Refusal(TLoadErrorCode::WrongSize);
        error.size = bytes.size();
        return error;
    }
    std::copy(bytes.begin(), bytes.end(), image.begin());
    DecodeBoard(image, board);
    if (rule) board.rules = *rule;
    TLoadReport report;
    report.storedPopulation = board.population;
    return report;
}

TLoadResult LoadPattern(std::string_view bytes, TPatternFormat format, const std::optional<TRuleTable>& rule,
                        TBoardState& board) {
    const auto pattern = ReadPattern(bytes, format);
    TLoadError refusal = Refusal(TLoadErrorCode::BadPattern);
    if (!pattern) {
        refusal.pattern = pattern.error();
        return refusal;
    }
    const auto rules = rule ? TExpected<TRuleTable, TPatternError>(*rule) : PatternRule(*pattern);
    if (!rules) {
        refusal.pattern = rules.error();
        return refusal;
    }
    PlacePattern(*pattern, *rules, board);
    TLoadReport report;
    report.storedPopulation = board.population;
    report.boxWidth = pattern->width;
    report.boxHeight = pattern->height;
    report.placement = PatternPlacement(*pattern);
    report.positionIgnored = PatternPositionIgnored(*pattern);
    report.topology = RuleTopology(pattern->rule);
    return report;
}

} // namespace

TLoadResult LoadBoard(std::string_view bytes, TBoardFormat format, const std::optional<TRuleTable>& rule,
                      TBoardState& board) {
    if (const auto pattern = BoardFormatRow(format).pattern) {
        return LoadPattern(bytes, *pattern, rule, board);
    }
    return LoadRecord(bytes, rule, board);
}

TLoadResult LoadBoardFromPath(const std::filesystem::path& path, TBoardFormat format,
                              const std::optional<TRuleTable>& rule, TBoardState& board) {
    FileDescriptor file = OpenRegularFileForReading(path);
    if (!file) {
        return Refusal(TLoadErrorCode::NotRegularFile);
    }
    const auto bytes = ReadInputBytes(file.Get());
    if (const int error = file.Close(); error != 0) {
        RaiseHostError(error);
    }
    if (!bytes) return bytes.error();
    return LoadBoard(*bytes, format, rule, board);
}

TExpected<std::string, TLoadError> ReadInputBytes(int fd) {
    std::string bytes;
    char chunk[65536];
    for (;;) {
        const ssize_t got = ::read(fd, chunk, sizeof chunk);
        if (got < 0 && errno == EINTR) continue;
        if (got < 0) {
            TLoadError error = Refusal(TLoadErrorCode::Unreadable);
            error.hostError = errno;
            return error;
        }
        if (got == 0) return bytes;
        if (bytes.size() + static_cast<std::size_t>(got) > kMaxBoardInputBytes) {
            return Refusal(TLoadErrorCode::TooLarge);
        }
        bytes.append(chunk, static_cast<std::size_t>(got));
    }
}

TExpected<std::string, TLoadError> ReadPathBytes(const std::filesystem::path& path) {
    FileDescriptor file(::open(path.c_str(), O_RDONLY | O_CLOEXEC));
    if (!file) {
        TLoadError error = Refusal(TLoadErrorCode::Unreadable);
        error.hostError = errno;
        return error;
    }
    return ReadInputBytes(file.Get());
}
