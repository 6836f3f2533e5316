// SPDX-License-Identifier: GPL-3.0-or-later
// Preloaded in front of the C library for one test: logs each fsync (of a file
// or of a folder) and each rename to the file named by SYNC_FAULT_LOG, and with
// SYNC_FAULT_FAIL_FOLDER set makes the sync of a folder fail with EIO.
#include <dlfcn.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>

namespace {

template <typename Function> Function Next(const char* name) {
    return reinterpret_cast<Function>(::dlsym(RTLD_NEXT, name));
}

void Log(const char* what) {
    if (const char* path = std::getenv("SYNC_FAULT_LOG")) {
        if (std::FILE* log = std::fopen(path, "a")) {
            std::fprintf(log, "%s\n", what);
            std::fclose(log);
        }
    }
}

} // namespace

extern "C" int fsync(int fd) {
    struct stat status {};
    const bool folder = ::fstat(fd, &status) == 0 && S_ISDIR(status.st_mode);
    Log(folder ? "fsync folder" : "fsync file");
    if (folder && std::getenv("SYNC_FAULT_FAIL_FOLDER") != nullptr) {
        errno = EIO;
        return -1;
    }
    return Next<int (*)(int)>("fsync")(fd);
}

extern "C" int rename(const char* from, const char* to) {
    Log("rename");
    return Next<int (*)(const char*, const char*)>("rename")(from, to);
}

extern "C" int renameat(int fromFolder, const char* from, int toFolder, const char* to) {
    Log("rename");
    return Next<int (*)(int, const char*, int, const char*)>("renameat")(fromFolder, from, toFolder, to);
}
