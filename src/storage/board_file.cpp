#include "storage/board_file.h"

#include <cerrno>
#include <cstdio>
#include <memory>
#include <random>
#include <string>

#include "storage/board_image.h"

#ifdef _WIN32
#include <io.h>
#else
#include <unistd.h>
#endif

namespace fs = std::filesystem;

namespace {

struct FileCloser {
    void operator()(std::FILE* file) const { std::fclose(file); }
};
using FileHandle = std::unique_ptr<std::FILE, FileCloser>;

[[noreturn]] void RaiseHostError(int hostError) {
    throw EInOutError::FromHost(std::error_code(hostError, std::generic_category()));
}

// A write that stores less than asked, or fails without naming a cause, counts
// as a full disk.
[[noreturn]] void RaiseWriteError(int hostError) {
    if (hostError == 0) {
        throw EInOutError(EInOutError::kDiskFull);
    }
    RaiseHostError(hostError);
}

FileHandle OpenFile(const fs::path& path, const char* mode) {
    errno = 0;
#ifdef _WIN32
    const std::wstring wideMode(mode, mode + std::char_traits<char>::length(mode));
    return FileHandle(_wfopen(path.c_str(), wideMode.c_str()));
#else
    return FileHandle(std::fopen(path.c_str(), mode));
#endif
}

// Closes explicitly so that a failing close is reported rather than ignored.
int CloseFile(FileHandle& file) {
    errno = 0;
    const int result = std::fclose(file.release());
    return result == 0 ? 0 : (errno != 0 ? errno : EIO);
}

int SyncToDisk(std::FILE* file) {
    errno = 0;
    if (std::fflush(file) != 0) {
        return errno;
    }
#ifdef _WIN32
    const int result = _commit(_fileno(file));
#else
    const int result = ::fsync(fileno(file));
#endif
    return result == 0 ? 0 : errno;
}

// The new image goes to a temporary file beside the target, which replaces the
// target only once it is complete on disk; until then the old file is untouched.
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

    void Write(const TBoardImage& image) {
        errno = 0;
        if (std::fwrite(image.data(), 1, image.size(), file_.get()) != image.size()) {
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

void SaveBoardFile(const fs::path& path, const TBoardState& state) {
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

    TBoardImage image;
    EncodeBoard(state, image);

    TemporaryFile temporary(target);
    temporary.Write(image);
    if (replacing) {
        std::error_code ignored; // a file that loses its mode bits is still saved
        fs::permissions(temporary.Path(), existing.permissions(), ignored);
    }
    temporary.Replace(target);
}

bool LoadBoardFile(const fs::path& path, TBoardState& buffer) {
    FileHandle file = OpenFile(path, "rb");
    if (!file) {
        RaiseHostError(errno);
    }

    TBoardImage image;
    const bool complete = std::fread(image.data(), 1, image.size(), file.get()) == image.size();
    // One record and nothing after it; a read error also rejects the file.
    const bool exact = complete && std::fgetc(file.get()) == EOF && !std::ferror(file.get());
    if (const int error = CloseFile(file); error != 0) {
        RaiseHostError(error);
    }
    if (!exact) {
        return false;
    }
    DecodeBoard(image, buffer);
    return true;
}
