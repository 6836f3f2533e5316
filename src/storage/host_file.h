#pragma once

#include <cstdio>
#include <filesystem>
#include <memory>

// Thin helpers over the C library's files that turn host errors into the
// run-time library's EInOutError.

struct FileCloser {
    void operator()(std::FILE* file) const { std::fclose(file); }
};
using FileHandle = std::unique_ptr<std::FILE, FileCloser>;

// fopen with errno cleared first; null on failure with errno set.
FileHandle OpenFile(const std::filesystem::path& path, const char* mode);

// Closes explicitly so that a failing close is reported rather than ignored.
// Returns 0 or the host error.
int CloseFile(FileHandle& file);

// Flushes and forces the data to the disk. Returns 0 or the host error.
int SyncToDisk(std::FILE* file);

[[noreturn]] void RaiseHostError(int hostError);

// A write that stores less than asked, or fails without naming a cause, counts
// as a full disk.
[[noreturn]] void RaiseWriteError(int hostError);
