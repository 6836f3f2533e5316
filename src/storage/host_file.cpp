// SPDX-License-Identifier: GPL-3.0-or-later
#include "storage/host_file.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <system_error>

#include "runtime/in_out_error.h"

FileDescriptor& FileDescriptor::operator=(FileDescriptor&& other) noexcept {
    if (this != &other) {
        Close();
        fd_ = std::exchange(other.fd_, -1);
    }
    return *this;
}

FileDescriptor::~FileDescriptor() { Close(); }

int FileDescriptor::Close() {
    if (fd_ < 0) {
        return 0;
    }
    // The descriptor is gone whatever close says, so it is never retried.
    const int result = ::close(std::exchange(fd_, -1));
    return result == 0 || errno == EINTR ? 0 : errno;
}

struct stat StatusOf(int fd) {
    struct stat status {};
    if (::fstat(fd, &status) != 0) {
        RaiseHostError(errno);
    }
    return status;
}

FileDescriptor OpenRegularFileForReading(const std::filesystem::path& path) {
    // Opening a device may have effects of its own (a tape rewinds), so what is
    // plainly no regular file is not opened at all. A name that cannot be
    // looked up is left to open, which reports why.
    struct stat named {};
    if (::stat(path.c_str(), &named) == 0 && !S_ISREG(named.st_mode)) {
        return {};
    }
    // Without blocking, so that a FIFO put in the file's place meanwhile cannot
    // hold the program up; and never as a controlling terminal.
    FileDescriptor file(::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC));
    if (!file) {
        RaiseHostError(errno);
    }
    if (!S_ISREG(StatusOf(file.Get()).st_mode)) {
        return {};
    }
    return file;
}

std::ptrdiff_t ReadFully(int fd, std::span<std::uint8_t> buffer) {
    std::size_t done = 0;
    while (done < buffer.size()) {
        const ssize_t got = ::read(fd, buffer.data() + done, buffer.size() - done);
        if (got < 0 && errno == EINTR) {
            continue;
        }
        if (got < 0) {
            return -1;
        }
        if (got == 0) {
            break;
        }
        done += static_cast<std::size_t>(got);
    }
    return static_cast<std::ptrdiff_t>(done);
}

void WriteFully(int fd, std::span<const std::uint8_t> bytes) {
    std::size_t done = 0;
    while (done < bytes.size()) {
        errno = 0;
        const ssize_t put = ::write(fd, bytes.data() + done, bytes.size() - done);
        if (put < 0 && errno == EINTR) {
            continue;
        }
        if (put <= 0) {
            RaiseWriteError(put < 0 ? errno : 0);
        }
        done += static_cast<std::size_t>(put);
    }
}

void RaiseHostError(int hostError) { throw EInOutError::FromHost(std::error_code(hostError, std::generic_category())); }

void RaiseWriteError(int hostError) {
    if (hostError == 0) {
        throw EInOutError(EInOutError::kDiskFull);
    }
    RaiseHostError(hostError);
}
