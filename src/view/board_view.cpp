#include "view/board_view.h"

TBoardView::TBoardView(TImage& screen, TPanel& creN, TPanel& sedaiP)
    : screen_(screen), creN_(creN), sedaiP_(sedaiP) {}

void TBoardView::PaintBlankBoard(const TBoardState& board) {
    picture_.PaintBlank();
    CopyToScreen();
    ShowTexts(board);
}

void TBoardView::PaintChangedCells(TBoardState& board) {
    picture_.PaintChanged(board);
    CopyToScreen();
    ShowTexts(board);
}

void TBoardView::PaintWholeBoard(TBoardState& board) {
    picture_.PaintWhole(board);
    CopyToScreen();
    ShowTexts(board);
}

void TBoardView::PaintCell(const TBoardState& board, std::int32_t x, std::int32_t y) {
    picture_.PaintCell(board, x, y);
    CopyToScreen();
    creN_.SetCaption(populationText_(board.population));
}

void TBoardView::PaintGeneration(TBoardState& board, const std::atomic<bool>& stop) {
    if (!picture_.PaintChanged(board, &stop)) {
        return;
    }
    CopyToScreen();
    ShowTexts(board);
    creN_.Repaint();
    sedaiP_.Repaint();
}

void TBoardView::CopyToScreen() { screen_.Canvas().Draw(0, 0, workBmp); }

void TBoardView::ShowTexts(const TBoardState& board) {
    creN_.SetCaption(populationText_(board.population));
    sedaiP_.SetCaption(generationText_(board.generation));
}
