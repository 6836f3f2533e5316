// SPDX-License-Identifier: GPL-3.0-or-later
#include "cli/board_output.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <span>

#include "cli/cli_error.h"
#include "cli/error_text.h"
#include "engine/live_cells.h"
#include "engine/rule_notation.h"
#include "storage/atomic_file.h"
#include "storage/board_image.h"
#include "storage/pattern_plaintext_writer.h"
#include "storage/pattern_rle_writer.h"

std::string EncodeBoardAs(const TBoardState& board, TFileFormat format) {
    switch (format) {
    case TFileFormat::Rle:
        return WriteRlePattern(board);
    case TFileFormat::Plaintext:
        return WritePlaintextPattern(board);
    default: {
        TBoardImage image;
        EncodeBoard(board, image);
        return std::string(image.begin(), image.end());
    }
    }
}

std::vector<std::string> LossWarnings(const TBoardState& board, TFileFormat format) {
    std::vector<std::string> warnings;
    if (format == TFileFormat::Board) return warnings;
    if (format == TFileFormat::Rle && !HasOnlyKnownCodes(board.rules)) {
        warnings.push_back("the rule codes " + FormatRuleCodes(board.rules) +
                           " include codes other than 0, 1 and 2, which act as death; written as " +
                           FormatRule(board.rules));
    }
    if (const std::int32_t foreign = CountForeignValues(board.cells); foreign > 0) {
        warnings.push_back(std::to_string(foreign) +
                           " cells hold values other than 0 and 1, which act as dead; written as dead");
    }
    if (format == TFileFormat::Plaintext) {
        if (FormatRule(board.rules) != FormatRule(kDefaultRules)) {
            warnings.push_back("plaintext holds only cells: the rule " + FormatRule(board.rules) +
                               " is left out, and reading the file back gives B3/S23");
        }
        if (board.generation != 0) {
            warnings.push_back("plaintext holds only cells: generation " + std::to_string(board.generation) +
                               " is left out");
        }
    }
    return warnings;
}

namespace {

// An existing device or named pipe (/dev/null, a process substitution) takes
// the bytes as a stream, as from cat; there is no file to replace.
bool IsStreamTarget(const std::string& path) {
    std::error_code error;
    const std::filesystem::file_status status = std::filesystem::status(path, error);
    return !error && (std::filesystem::is_character_file(status) || std::filesystem::is_fifo(status));
}

void WriteStream(const std::string& path, std::string_view bytes) {
    const int file = ::open(path.c_str(), O_WRONLY | O_CLOEXEC);
    if (file < 0) FailInput(path + ": cannot write: " + std::strerror(errno));
    while (!bytes.empty()) {
        const ssize_t written = ::write(file, bytes.data(), bytes.size());
        if (written < 0 && errno == EINTR) continue;
        if (written <= 0) {
            const int error = written < 0 ? errno : EIO;
            ::close(file);
            FailInput(path + ": cannot write: " + std::strerror(error));
        }
        bytes.remove_prefix(static_cast<std::size_t>(written));
    }
    if (::close(file) != 0 && errno != EINTR) FailInput(path + ": cannot write: " + std::strerror(errno));
}

} // namespace

void WriteOutput(const std::string& path, std::string_view bytes) {
    if (IsStandardStream(path)) {
        errno = 0;
        if (std::fwrite(bytes.data(), 1, bytes.size(), stdout) != bytes.size() || std::fflush(stdout) != 0) {
            FailInput(std::string("standard output: ") + std::strerror(errno != 0 ? errno : EIO));
        }
        return;
    }
    if (IsStreamTarget(path)) {
        WriteStream(path, bytes);
        return;
    }
    try {
        WriteFileAtomically(path, std::span(reinterpret_cast<const std::uint8_t*>(bytes.data()), bytes.size()));
    } catch (const EInOutError& error) {
        FailInput(path + ": cannot write: " + DescribeInOutError(error));
    }
}
