#include "storage/atomic_file.h"

#include <cerrno>
#include <random>
#include <string>

#include "storage/host_file.h"

namespace fs = std::filesystem;

namespace {

// The temporary file beside the target; removed unless it has replaced it.
class TemporaryFile {
public:
    explicit TemporaryFile(const fs::path& target) {
        std::random_device entropy;
        for (int attempt = 0; attempt < 100; ++attempt) {
            // A short name of its own: the target's name may already be as
            // long as the folder allows.
            path_ = target.parent_path() / (".zoltemia-" + std::to_string(entropy()) + ".tmp");
            file_ = OpenFile(path_, "wbx"); // exclusive: never reuse someone else's file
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
        file_.reset();
        if (!committed_) {
            std::error_code ignored;
            fs::remove(path_, ignored);
        }
    }

    void Write(std::span<const std::uint8_t> bytes) {
        errno = 0;
        if (std::fwrite(bytes.data(), 1, bytes.size(), file_.get()) != bytes.size()) {
            RaiseWriteError(errno);
        }
        if (const int error = SyncToDisk(file_.get()); error != 0) {
            RaiseWriteError(error);
        }
        if (const int error = CloseFile(file_); error != 0) {
            RaiseWriteError(error);
        }
    }

    void Replace(const fs::path& target) {
        std::error_code error;
        fs::rename(path_, target, error);
        if (error) {
            throw EInOutError::FromHost(error);
        }
        committed_ = true;
    }

    const fs::path& Path() const { return path_; }

private:
    fs::path path_;
    FileHandle file_;
    bool committed_ = false;
};

// Saving through a link writes the file it points at and keeps the link.
fs::path ResolveTarget(const fs::path& path) {
    std::error_code error;
    if (fs::is_symlink(path, error)) {
        fs::path resolved = fs::canonical(path, error);
        if (!error) {
            return resolved;
        }
    }
    return path;
}

} // namespace

void WriteFileAtomically(const fs::path& path, std::span<const std::uint8_t> bytes) {
    const fs::path target = ResolveTarget(path);

    // The rename could replace a file that may not be written; refuse it as
    // writing it in place would.
    std::error_code statusError;
    const fs::file_status existing = fs::status(target, statusError);
    const bool replacing = !statusError && fs::exists(existing);
    if (replacing) {
        FileHandle probe = OpenFile(target, "r+b");
        if (!probe) {
            RaiseHostError(errno);
        }
    }

    TemporaryFile temporary(target);
    temporary.Write(bytes);
    if (replacing) {
        std::error_code ignored; // a file that loses its mode bits is still saved
        fs::permissions(temporary.Path(), existing.permissions(), ignored);
    }
    temporary.Replace(target);
}
