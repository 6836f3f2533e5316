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

#include "options/command_error.h"
#include "cli/file_format.h"
#include "english/error_text.h"
#include "storage/atomic_file.h"

bool IsStreamTarget(const std::string& path) {
    std::error_code error;
    const std::filesystem::file_status status = std::filesystem::status(path, error);
    return !error && (std::filesystem::is_character_file(status) || std::filesystem::is_fifo(status));
}

namespace {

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
