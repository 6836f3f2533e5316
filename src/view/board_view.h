// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <atomic>
#include <cstdint>

#include "engine/board_state.h"
#include "platform/image.h"
#include "platform/panel.h"
#include "view/board_highlight.h"
#include "view/board_picture.h"
#include "view/status_text.h"

// The board picture in the window and its two status texts. All drawing goes
// into workBmp; the finished picture is then copied onto the screen control in
// one go.
class TBoardView {
public:
    TBoardView(TImage& screen, TPanel& creN, TPanel& sedaiP);
    TBoardView(const TBoardView&) = delete;
    TBoardView& operator=(const TBoardView&) = delete;

    // The blank grid on screen; the texts from the stored counters.
    void PaintBlankBoard(const TBoardState& board);
    // Fills the cells that differ from prevCells and recounts population.
    void PaintChangedCells(TBoardState& board);
    // Rebuilds the whole picture from the blank board and recounts population.
    void PaintWholeBoard(TBoardState& board);
    // Only the cells whose life differs from the picture's, and recounts
    // population: an edit that may change any cell.
    void PaintEditedCells(TBoardState& board);
    // One cell and the population text, nothing recounted.
    void PaintCell(const TBoardState& board, std::int32_t x, std::int32_t y);
    // PaintChangedCells for a running worker: gives up before any further cell
    // once `stop` is set, leaving the screen and the texts as they were, and
    // otherwise redraws both texts at once.
    void PaintGeneration(TBoardState& board, const std::atomic<bool>& stop);

    // What the screen shows, kept by every paint above: the live cells into
    // `board.cells` (1 alive, 0 dead) and the generation beside them; nothing
    // else of `board` changes. So the picture of a run can be copied while the
    // worker's board is the worker's own.
    void ShownBoard(TBoardState& board) const;

    // Cells picked out over the picture until the next highlight; an empty
    // one removes it. The picture underneath stays as the board painted it.
    void SetHighlight(const TBoardHighlight& highlight);

private:
    TBoardPicture picture_;

public:
    TBitmap& gridBmp = picture_.gridBmp;
    TBitmap& workBmp = picture_.workBmp;

private:
    void CopyToScreen();
    void ShowTexts(const TBoardState& board);
    void KeepShown(const TBoardState& board);

    TImage& screen_;
    TPanel& creN_;
    TPanel& sedaiP_;
    TNumberText populationText_{QStringLiteral("生物数 ")};
    TNumberText generationText_{QStringLiteral("世代 ")};
    TBoardPicture::TLiveRows shownRows_{};
    std::int32_t shownGeneration_ = 0;
};
