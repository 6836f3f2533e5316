// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

#include "engine/board_state.h"
#include "engine/expected.h"
#include "engine/topology.h"
#include "storage/board_formats.h"
#include "storage/pattern_error.h"
#include "storage/pattern_placement.h"

// Reading a board in any format: a whole board record, or a pattern placed on
// a new board. Every front end reads through here and words the errors itself.

// Far beyond any board or pattern that fits the board, with room for long
// comments.
inline constexpr std::size_t kMaxBoardInputBytes = 16 * 1024 * 1024;

enum class TLoadErrorCode {
    NotRegularFile, // a FIFO, terminal, device or folder, where only a regular file is read
    Unreadable,     // the read failed; `hostError`
    TooLarge,       // beyond kMaxBoardInputBytes
    WrongSize,      // a board file of `size` bytes, not kBoardStateBytes
    BadPattern,     // a pattern that does not read, or whose rule the board cannot run; `pattern`
};

struct TLoadError {
    TLoadErrorCode code = TLoadErrorCode::Unreadable;
    int hostError = 0;
    std::size_t size = 0;
    TPatternError pattern;
};

// What a load tells besides the board.
struct TLoadReport {
    std::int32_t storedPopulation = 0; // the count the board file or the placed pattern gives
    // A pattern's box and where it went.
    std::int32_t boxWidth = 0;
    std::int32_t boxHeight = 0;
    TPlacement placement;
    // The pattern asked for a place (#CXRLE Pos) where it does not fit, and
    // was centred instead.
    bool positionIgnored = false;
    // A pattern's rule ends in :T96,96; a board file's board has walls.
    TTopology topology = TTopology::Wall;
};

using TLoadResult = TExpected<TLoadReport, TLoadError>;

// Reads `bytes` as `format` into `board`, which is left as it was on an error.
// `rule`, if given, replaces the file's rule, also one the board cannot run.
TLoadResult LoadBoard(std::string_view bytes, TBoardFormat format, const std::optional<TRuleTable>& rule,
                      TBoardState& board);

// Reads the file at `path` as LoadBoard does, only if it is a regular file, and
// without waiting on anything else. Raises EInOutError if it cannot be opened.
TLoadResult LoadBoardFromPath(const std::filesystem::path& path, TBoardFormat format,
                              const std::optional<TRuleTable>& rule, TBoardState& board);

// Every byte until the end of `fd`, up to kMaxBoardInputBytes; a read error
// gives Unreadable with the host's error.
TExpected<std::string, TLoadError> ReadInputBytes(int fd);

// Every byte of whatever `path` names, as ReadInputBytes; a named pipe is
// waited on, as a shell's process substitution needs. A failed open gives
// Unreadable with the host's error.
TExpected<std::string, TLoadError> ReadPathBytes(const std::filesystem::path& path);
