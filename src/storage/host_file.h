// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <sys/stat.h>

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <span>
#include <utility>

// Thin helpers over the host's file descriptors that turn host errors into the
// run-time library's EInOutError.

// An open file descriptor, closed when it goes out of scope.
class FileDescriptor {
public:
    FileDescriptor() = default;
    explicit FileDescriptor(int fd) : fd_(fd) {}
    FileDescriptor(FileDescriptor&& other) noexcept : fd_(std::exchange(other.fd_, -1)) {}
    FileDescriptor& operator=(FileDescriptor&& other) noexcept;
    FileDescriptor(const FileDescriptor&) = delete;
    FileDescriptor& operator=(const FileDescriptor&) = delete;
    ~FileDescriptor();

    explicit operator bool() const { return fd_ >= 0; }
    int Get() const { return fd_; }

    // Closes explicitly so that a failing close is reported rather than
    // ignored. Returns 0 or the host error.
    int Close();

private:
    int fd_ = -1;
};

// What the host knows of an open file; raises EInOutError if it cannot say.
struct stat StatusOf(int fd);

// Opens an existing regular file for reading. Nothing else is opened, and
// nothing waits: a FIFO, terminal, device, socket or folder (also behind a
// link) gives an empty descriptor. Raises EInOutError when the file cannot be
// opened at all.
FileDescriptor OpenRegularFileForReading(const std::filesystem::path& path);

// Reads until `buffer` is full or the file ends. Returns the number of bytes
// read, or -1 on a read error.
std::ptrdiff_t ReadFully(int fd, std::span<std::uint8_t> buffer);

// Writes all of `bytes`; raises EInOutError otherwise.
void WriteFully(int fd, std::span<const std::uint8_t> bytes);

[[noreturn]] void RaiseHostError(int hostError);

// A write that stores less than asked, or fails without naming a cause, counts
// as a full disk.
[[noreturn]] void RaiseWriteError(int hostError);
