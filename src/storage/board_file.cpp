#include "storage/board_file.h"

#include <cerrno>
#include <cstdio>

#include "storage/atomic_file.h"
#include "storage/board_image.h"
#include "storage/host_file.h"

namespace fs = std::filesystem;

void SaveBoardFile(const fs::path& path, const TBoardState& state) {
    TBoardImage image;
    EncodeBoard(state, image);
    WriteFileAtomically(path, image);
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
