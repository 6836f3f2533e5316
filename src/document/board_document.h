// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <cstdint>
#include <filesystem>
#include <optional>
#include <vector>

#include "document/board_listener.h"
#include "engine/board_history.h"
#include "engine/board_state.h"
#include "engine/cell_rect.h"
#include "engine/edits.h"
#include "engine/game.h"
#include "engine/region_edits.h"
#include "engine/symmetric_fill.h"
#include "engine/topology.h"
#include "storage/pattern.h"

class TRandom;

// The game a window edits: the live board with its rules and topology, the
// undo history, the memory snapshot and the name of the file last loaded,
// imported or saved.
// Every command goes through here and is one step of the history when it
// changes anything; the listeners hear of it once the change is complete.
class TBoardDocument {
public:
    // An empty board under the classic rule, nothing to undo, no snapshot.
    TBoardDocument();
    TBoardDocument(const TBoardDocument&) = delete;
    TBoardDocument& operator=(const TBoardDocument&) = delete;

    // A listener stays registered until removed; it must outlive that.
    void AddListener(TBoardListener& listener);
    void RemoveListener(TBoardListener& listener);

    const TGame& Game() const { return game_; }
    const TBoardState& Board() const { return game_.board; }
    // What lies beyond the board's edges; the walls at first.
    TTopology Topology() const { return game_.topology; }
    const TBoardHistory& History() const { return history_; }
    bool HasSnapshot() const { return snapshotSaved_; }
    const TBoardState& Snapshot() const { return snapshot_.board; }
    const std::filesystem::path& FileName() const { return fileName_; }

    // The live game itself, for the auto-run protocol (the worker reads its
    // rules and topology during a run and copies its result over the board at
    // the hand-back), and its board for a repaint that recounts the
    // population the document has counted already. Nothing else may change
    // them.
    TGame& LiveGame() { return game_; }
    TBoardState& LiveBoard() { return game_.board; }

    // The box the edit commands act on, if any; it always lies on the board.
    // It is no part of the history: undo and redo leave it where it is.
    const std::optional<TCellRect>& Selection() const { return selection_; }
    // The part of `rect` on the board becomes the selection; none if empty.
    void Select(const TCellRect& rect);
    void SelectAll() { Select(kWholeBoard); }
    void Deselect();
    // The selection, or the whole board when there is none.
    TCellRect Target() const { return selection_.value_or(kWholeBoard); }

    void ToggleCell(std::int32_t x, std::int32_t y);
    void Step();
    void Clear();
    void Scatter(TRandom& random);
    void Shift(TShiftDirection direction);
    // Inside the target only.
    void Invert();
    void ClearTarget();
    // Clears around the selection; nothing without one.
    void ClearOutsideSelection();
    // Turns or mirrors the selection, which follows its cells, or the live
    // cells' box when there is no selection (nothing when there are none).
    TEditRefusal Transform(TTransform transform);
    // The selection's cells one place on, the selection with them; without a
    // selection, Shift, which wraps the whole board round on the torus.
    TEditRefusal Move(TShiftDirection direction);
    TEditRefusal Fill(const TFillSettings& settings);
    // The pattern's box at (left, top), combined with the board by `mode`,
    // wrapped round on the torus (as the board is after the paste); with
    // `rules` or `topology`, the board takes them in the same step. Returns
    // how many of the pattern's live cells fell off the walls.
    std::int32_t Paste(const TPattern& pattern, std::int32_t left, std::int32_t top, TPasteMode mode,
                       const std::optional<TRuleTable>& rules = std::nullopt,
                       std::optional<TTopology> topology = std::nullopt);

    // A stroke: the press toggles the cell as ToggleCell does, and is the
    // stroke's one step of the history; each StrokeTo sets the cells of the
    // line from the last place to (x, y) to the state the first cell got,
    // told as one edit of the cells.
    // Places off the board break the line. Ends at EndGesture or at any other
    // command.
    void BeginStroke(std::int32_t x, std::int32_t y);
    void StrokeTo(std::int32_t x, std::int32_t y);
    // Dragging the selection: DragSelection(dx, dy) puts the cells it held
    // at BeginDrag (dx, dy) further, stopped at the board's edge, and clears
    // what they left. The drag is one step of the history, kept at EndGesture
    // or at any other command.
    void BeginDrag();
    void DragSelection(std::int32_t dx, std::int32_t dy);
    void EndGesture();
    // With `topology`, the board takes it in the same step.
    void SetRules(const TRuleTable& rules, std::optional<TTopology> topology = std::nullopt);
    void SetTopology(TTopology topology);
    // Puts `next` in place of the board, its population counted; the
    // topology stays unless given.
    void Replace(const TBoardState& next, std::optional<TTopology> topology = std::nullopt);
    // Replace, by a file that becomes the document's file.
    void ReplaceFromFile(const TBoardState& next, const std::filesystem::path& fileName, TTopology topology);
    // Writes the board as a board file, which holds no topology; the file
    // becomes the document's once written. Throws what SaveBoardFile throws,
    // the name left as it was.
    void SaveTo(const std::filesystem::path& fileName);

    void SaveSnapshot();
    // Replace by the snapshot; false, nothing done, when there is none.
    bool RestoreSnapshot();

    // False, nothing changed, when there is nothing to undo or redo.
    bool Undo();
    bool Redo();

    // A run: from BeginRun until EndRun the live board belongs to the worker,
    // and the whole run becomes one step of the history at EndRun.
    void BeginRun();
    void ShowRunGeneration(const TBoardState& shown);
    void EndRun();
    // True while EndRun tells the listeners that the board was replaced: the
    // board is then the run's last generation, which goes on from the ones
    // the run has shown.
    bool RunEnding() const { return runEnding_; }

private:
    // A command that changes the board in place: the board is kept before it,
    // and recorded after it when it changed.
    void BeginChange();
    void EndChange();
    // Ends a stroke or a drag; a drag is kept as a step of the history.
    void CloseGesture();
    // A command's end: the cells, and the selection when it moved, told.
    void CellsChangedBy(const std::optional<TCellRect>& selectionBefore);
    void SetSelection(const std::optional<TCellRect>& selection);
    void ReplaceWith(const TGame& next);
    bool MoveInHistory(bool (TBoardHistory::*move)(TGame&));
    template <class TCall> void Notify(TCall call);

    TGame game_;
    TGame before_;   // the game before the command under way
    TGame snapshot_; // valid once snapshotSaved_
    TCellGrid scratch_{};
    bool snapshotSaved_ = false;
    bool runEnding_ = false;
    enum class TGesture { None, Stroke, Drag };
    TGesture gesture_ = TGesture::None;
    std::int32_t strokeValue_ = cellAlive;
    std::int32_t strokeX_ = 0;
    std::int32_t strokeY_ = 0;
    std::optional<TCellRect> selection_;
    TCellRect dragFrom_{};
    TBoardHistory history_;
    std::filesystem::path fileName_;
    std::vector<TBoardListener*> listeners_;
};
