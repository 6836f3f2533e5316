#include "view/board_picture.h"

#include "view/geometry.h"

TBoardPicture::TBoardPicture() {
    workBmp.SetSize(kBoardPixels, kBoardPixels);
    gridBmp.SetSize(kBoardPixels, kBoardPixels);
    // Blue up to pixel 479, then white lines every 5 pixels; the new bitmap's
    // white keeps column 480, row 480 and the corner pixel (480, 480).
    TCanvas& canvas = gridBmp.Canvas();
    canvas.BrushColor = clBlue;
    canvas.FillRect(TRect{0, 0, kBoardPixels - 1, kBoardPixels - 1});
    canvas.PenColor = clWhite;
    for (std::int32_t i = 0; i <= kBoardSide; ++i) {
        const std::int32_t at = i * kCellPitch;
        canvas.MoveTo(at, 0);
        canvas.LineTo(at, kBoardPixels - 1);
        canvas.MoveTo(0, at);
        canvas.LineTo(kBoardPixels - 1, at);
    }
}

void TBoardPicture::PaintBlank() { workBmp.Canvas().Draw(0, 0, gridBmp); }

void TBoardPicture::PaintWhole(TBoardState& board) {
    PaintBlank();
    board.population = 0;
    for (std::int32_t y = 0; y < kBoardSide; ++y) {
        for (std::int32_t x = 0; x < kBoardSide; ++x) {
            if (IsAlive(board.cells[CellIndex(x, y)])) {
                ++board.population;
                FillCell(x, y, true);
            }
        }
    }
}

bool TBoardPicture::PaintChanged(TBoardState& board, const std::atomic<bool>* stop) {
    board.population = 0;
    for (std::int32_t y = 0; y < kBoardSide; ++y) {
        for (std::int32_t x = 0; x < kBoardSide; ++x) {
            if (stop != nullptr && stop->load(std::memory_order_relaxed)) {
                return false;
            }
            const std::int32_t value = board.cells[CellIndex(x, y)];
            if (IsAlive(value)) {
                ++board.population;
            }
            if (value != board.prevCells[CellIndex(x, y)]) {
                FillCell(x, y, IsAlive(value));
            }
        }
    }
    return true;
}

void TBoardPicture::PaintCell(const TBoardState& board, std::int32_t x, std::int32_t y) {
    FillCell(x, y, IsAlive(board.cells[CellIndex(x, y)]));
}

void TBoardPicture::FillCell(std::int32_t x, std::int32_t y, bool alive) {
    TCanvas& canvas = workBmp.Canvas();
    canvas.BrushColor = alive ? clAqua : clBlue;
    const std::int32_t left = CellToPixel(x);
    const std::int32_t top = CellToPixel(y);
    canvas.FillRect(TRect{left, top, left + kCellPitch - 1, top + kCellPitch - 1});
}
