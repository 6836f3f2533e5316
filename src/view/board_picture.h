#pragma once

#include <atomic>
#include <cstdint>

#include "engine/board_state.h"
#include "platform/graphics.h"

// The 481 x 481 picture of a board, without any window: the blank board in
// gridBmp, drawn once, and the current picture in workBmp, which always shows
// the board painted last so that repaints fill only the cells that changed.
// The window and the command-line renderer both paint through this class.
class TBoardPicture {
public:
    // Creates both bitmaps and draws the blank board into gridBmp.
    TBoardPicture();
    TBoardPicture(const TBoardPicture&) = delete;
    TBoardPicture& operator=(const TBoardPicture&) = delete;

    // workBmp := the blank board.
    void PaintBlank();
    // Rebuilds workBmp from the blank board and recounts population.
    void PaintWhole(TBoardState& board);
    // Fills the cells that differ from prevCells and recounts population. With
    // `stop`, gives up before any further cell once it is set and returns false.
    bool PaintChanged(TBoardState& board, const std::atomic<bool>* stop = nullptr);
    // One cell in the colour of its value.
    void PaintCell(const TBoardState& board, std::int32_t x, std::int32_t y);

    TBitmap gridBmp;
    TBitmap workBmp;

private:
    void FillCell(std::int32_t x, std::int32_t y, bool alive);
};
