// SPDX-License-Identifier: GPL-3.0-or-later
#include "view/board_view.h"

TBoardView::TBoardView(TImage& screen, TPanel& creN, TPanel& sedaiP) : screen_(screen), creN_(creN), sedaiP_(sedaiP) {}

void TBoardView::PaintBlankBoard(const TBoardState& board) {
    picture_.PaintBlank();
    shownRows_ = {};
    shownGeneration_ = board.generation;
    CopyToScreen();
    ShowTexts(board);
}

void TBoardView::PaintChangedCells(TBoardState& board) {
    picture_.PaintChanged(board);
    KeepShown(board);
    CopyToScreen();
    ShowTexts(board);
}

void TBoardView::PaintWholeBoard(TBoardState& board) {
    picture_.PaintWhole(board);
    KeepShown(board);
    CopyToScreen();
    ShowTexts(board);
}

void TBoardView::PaintEditedCells(TBoardState& board) {
    picture_.PaintDifferences(board, shownRows_);
    KeepShown(board);
    CopyToScreen();
    ShowTexts(board);
}

void TBoardView::PaintCell(const TBoardState& board, std::int32_t x, std::int32_t y) {
    picture_.PaintCell(board, x, y);
    shownRows_[static_cast<std::size_t>(y)].Set(x, IsAlive(board.cells[CellIndex(x, y)]));
    CopyToScreen();
    creN_.SetCaption(populationText_(board.population));
}

void TBoardView::PaintGeneration(TBoardState& board, const std::atomic<bool>& stop) {
    if (!picture_.PaintChanged(board, &stop)) {
        return;
    }
    KeepShown(board);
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

void TBoardView::KeepShown(const TBoardState& board) {
    picture_.CopyLiveRows(shownRows_);
    shownGeneration_ = board.generation;
}

void TBoardView::ShownBoard(TBoardState& board) const {
    for (std::int32_t y = 0; y < kBoardSide; ++y) {
        const TBoardPicture::TRowBits& row = shownRows_[static_cast<std::size_t>(y)];
        for (std::int32_t x = 0; x < kBoardSide; ++x) {
            board.cells[CellIndex(x, y)] = row.Has(x) ? cellAlive : cellDead;
        }
    }
    board.generation = shownGeneration_;
}

void TBoardView::SetHighlight(const TBoardHighlight& highlight) {
    screen_.SetOverlay(highlight.Empty() ? QImage() : HighlightPicture(highlight));
}
