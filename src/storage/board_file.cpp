// SPDX-License-Identifier: GPL-3.0-or-later
#include "storage/board_file.h"

#include <cstddef>
#include <cstdint>
#include <span>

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
    FileDescriptor file = OpenRegularFileForReading(path);
    if (!file) {
        return false; // a FIFO, terminal, device or folder is no board file
    }

    TBoardImage image;
    std::uint8_t beyond = 0;
    // One record and nothing after it; a read error also rejects the file.
    const bool exact = ReadFully(file.Get(), image) == static_cast<std::ptrdiff_t>(image.size()) &&
                       ReadFully(file.Get(), std::span(&beyond, 1)) == 0;
    if (const int error = file.Close(); error != 0) {
        RaiseHostError(error);
    }
    if (!exact) {
        return false;
    }
    DecodeBoard(image, buffer);
    return true;
}
