// SPDX-License-Identifier: GPL-3.0-or-later
#include "storage/board_file.h"

#include "storage/atomic_file.h"
#include "storage/board_image.h"
#include "storage/board_loading.h"

namespace fs = std::filesystem;

void SaveBoardFile(const fs::path& path, const TBoardState& state) {
    TBoardImage image;
    EncodeBoard(state, image);
    WriteFileAtomically(path, image);
}

bool LoadBoardFile(const fs::path& path, TBoardState& buffer) {
    return LoadBoardFromPath(path, TBoardFormat::BoardFile, std::nullopt, buffer).has_value();
}
