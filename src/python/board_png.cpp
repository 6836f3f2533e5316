// SPDX-License-Identifier: GPL-3.0-or-later
#include "python/board_png.h"

#include <memory>

#include "view/board_picture.h"
#include "view/png_picture.h"

// Paints a copy of the board into an in-memory picture, then returns that picture encoded as PNG
// bytes.
std::string BoardPng(const TBoardState& board) {
    auto painted = std::make_unique<TBoardState>(board); // PaintWhole recounts into it
    TBoardPicture picture;
    picture.PaintWhole(*painted);
    return EncodePng(picture.workBmp.Image());
}
