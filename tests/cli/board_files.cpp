// SPDX-License-Identifier: GPL-3.0-or-later
#include "board_files.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>

#include "storage/board_image.h"
#include "tool_runner.h"

// Moves boards between memory and disk as the storage library's TBoardImage: one function encodes
// and writes, the other reads and decodes into a new board that the caller owns.
void WriteBoardFile(const std::filesystem::path& path, const TBoardState& board) {
    TBoardImage image;
    EncodeBoard(board, image);
    WriteText(path, std::string(image.begin(), image.end()));
}

std::unique_ptr<TBoardState> ReadBoardFile(const std::filesystem::path& path) {
    const std::string bytes = ReadText(path);
    auto board = std::make_unique<TBoardState>();
    // Zeroed first: bytes that a short file lacks are decoded as zeros.
    TBoardImage image{};
    EXPECT_EQ(bytes.size(), image.size()) << path;
    std::copy_n(bytes.begin(), std::min(bytes.size(), image.size()), image.begin());
    DecodeBoard(image, *board);
    return board;
}
