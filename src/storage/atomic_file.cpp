// SPDX-License-Identifier: GPL-3.0-or-later
#include "storage/atomic_file.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <optional>
#include <random>
#include <string>

#include "storage/host_file.h"

namespace fs = std::filesystem;

namespace {

// As many links as the host follows in one lookup before it gives up.
constexpr int kMostLinksFollowed = 40;

// The folder that receives the file, open so that it can be synced once the
// new file has taken its place there.
FileDescriptor OpenFolder(const fs::path& folder) {
    FileDescriptor fd(::open(folder.empty() ? "." : folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
    if (!fd) {
        RaiseHostError(errno);
    }
    return fd;
}

// What the save replaces, if anything: only a regular file that this process
// could also write in place. Anything else (a FIFO, a device, a folder, a
// socket) is refused as access denied, before anything has changed.
std::optional<struct stat> ExistingTarget(int folder, const std::string& name) {
    struct stat named {};
    if (::fstatat(folder, name.c_str(), &named, AT_SYMLINK_NOFOLLOW) != 0) {
        if (errno == ENOENT) {
            return std::nullopt;
        }
        RaiseHostError(errno);
    }
    if (!S_ISREG(named.st_mode)) {
        throw EInOutError(EInOutError::kAccessDenied);
    }
    // The rename could replace a file that may not be written; refuse it as
    // writing it in place would. Without blocking, should a FIFO have taken
    // the file's place meanwhile.
    FileDescriptor probe(::openat(folder, name.c_str(), O_WRONLY | O_NONBLOCK | O_NOCTTY | O_NOFOLLOW | O_CLOEXEC));
    if (!probe) {
        RaiseHostError(errno);
    }
    const struct stat opened = StatusOf(probe.Get());
    if (!S_ISREG(opened.st_mode)) {
        throw EInOutError(EInOutError::kAccessDenied);
    }
    return opened;
}

// The temporary file beside the target; removed unless it has replaced it.
class TemporaryFile {
public:
    explicit TemporaryFile(int folder) : folder_(folder) {
        std::random_device entropy;
        for (int attempt = 0; attempt < 100; ++attempt) {
            // A short name of its own: the target's name may already be as
            // long as the folder allows.
            name_ = ".zoltemia-" + std::to_string(entropy()) + ".tmp";
            // Exclusive: never reuse someone else's file.
            file_ = FileDescriptor(
                ::openat(folder_, name_.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0666));
            if (file_ || errno != EEXIST) {
                break;
            }
        }
        if (!file_) {
            RaiseHostError(errno);
        }
    }
    TemporaryFile(const TemporaryFile&) = delete;
    TemporaryFile& operator=(const TemporaryFile&) = delete;
    ~TemporaryFile() {
        file_.Close();
        if (!committed_) {
            ::unlinkat(folder_, name_.c_str(), 0);
        }
    }

    void Write(std::span<const std::uint8_t> bytes) { WriteFully(file_.Get(), bytes); }

    // The replaced file's owner and group where this process may set them (as
    // root), then its mode bits, which a change of owner may clear. A file
    // that keeps less of them is still saved.
    void TakeOwnerAndMode(const struct stat& replaced) {
        if (::fchown(file_.Get(), replaced.st_uid, replaced.st_gid) != 0) {
            [[maybe_unused]] const int groupOnly = ::fchown(file_.Get(), static_cast<uid_t>(-1), replaced.st_gid);
        }
        [[maybe_unused]] const int mode = ::fchmod(file_.Get(), replaced.st_mode & 07777);
    }

    // Data and attributes on the disk before the file takes the target's place.
    void Complete() {
        if (::fsync(file_.Get()) != 0) {
            RaiseWriteError(errno);
        }
        if (const int error = file_.Close(); error != 0) {
            RaiseWriteError(error);
        }
    }

    void Replace(const std::string& target) {
        if (::renameat(folder_, name_.c_str(), folder_, target.c_str()) != 0) {
            RaiseHostError(errno);
        }
        committed_ = true;
    }

private:
    int folder_;
    std::string name_;
    FileDescriptor file_;
    bool committed_ = false;
};

} // namespace

fs::path FollowLinks(fs::path path) {
    for (int followed = 0; followed < kMostLinksFollowed; ++followed) {
        std::error_code error;
        const fs::file_status status = fs::symlink_status(path, error);
        if (error || !fs::is_symlink(status)) {
            return path; // a name that cannot be looked up fails where it is used
        }
        const fs::path target = fs::read_symlink(path, error);
        if (error) {
            throw EInOutError::FromHost(error);
        }
        // Not normalised: "folder/../x" must climb from where the folder's own
        // links lead, as the host would.
        path = target.is_absolute() ? target : path.parent_path() / target;
    }
    // A loop, or a chain too long to be anything else, leads to no file.
    throw EInOutError(EInOutError::kAccessDenied);
}

void WriteFileAtomically(const fs::path& path, std::span<const std::uint8_t> bytes) {
    const fs::path target = FollowLinks(path);
    const std::string name = target.filename().string();
    if (name.empty()) {
        throw EInOutError(EInOutError::kAccessDenied); // a name ending in a slash names a folder
    }
    const FileDescriptor folder = OpenFolder(target.parent_path());
    const std::optional<struct stat> replaced = ExistingTarget(folder.Get(), name);

    TemporaryFile temporary(folder.Get());
    temporary.Write(bytes);
    if (replaced) {
        temporary.TakeOwnerAndMode(*replaced);
    }
    temporary.Complete();
    temporary.Replace(name);

    // Only once the folder is on the disk does the new name survive a power
    // cut. A file system that cannot sync a folder at all says EINVAL; there is
    // nothing more to be had.
    if (::fsync(folder.Get()) != 0 && errno != EINVAL) {
        RaiseWriteError(errno);
    }
}
