#include "storage/host_file.h"

#include <cerrno>
#include <string>
#include <system_error>

#include "platform/in_out_error.h"

#ifdef _WIN32
#include <io.h>
#else
#include <unistd.h>
#endif

FileHandle OpenFile(const std::filesystem::path& path, const char* mode) {
    errno = 0;
#ifdef _WIN32
    const std::wstring wideMode(mode, mode + std::char_traits<char>::length(mode));
    return FileHandle(_wfopen(path.c_str(), wideMode.c_str()));
#else
    return FileHandle(std::fopen(path.c_str(), mode));
#endif
}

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

void RaiseHostError(int hostError) {
    throw EInOutError::FromHost(std::error_code(hostError, std::generic_category()));
}

void RaiseWriteError(int hostError) {
    if (hostError == 0) {
        throw EInOutError(EInOutError::kDiskFull);
    }
    RaiseHostError(hostError);
}
