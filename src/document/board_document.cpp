// SPDX-License-Identifier: GPL-3.0-or-later
#include "document/board_document.h"

#include <algorithm>

#include "engine/generation.h"
#include "engine/live_cells.h"
#include "storage/board_file.h"

// Runs the edit commands on one live game, keeps their history and tells the listeners. A command
// that changes the game goes through BeginChange, which closes an open gesture and copies the game
// to before_, then edits game_, then has EndChange hand both to the history, and notifies last.
// Strokes and drags stretch over several calls, with gesture_ saying which one is open. A run
// likewise spreads its BeginChange and EndChange over BeginRun and EndRun. The selection is kept
// outside game_, so the history never sees it.
TBoardDocument::TBoardDocument() { game_.board.rules = kDefaultRules; }

void TBoardDocument::AddListener(TBoardListener& listener) { listeners_.push_back(&listener); }

// Takes out every registration of this listener, and does nothing if it has none.
void TBoardDocument::RemoveListener(TBoardListener& listener) { std::erase(listeners_, &listener); }

template <class TCall> void TBoardDocument::Notify(TCall call) {
    // The loop walks listeners_ itself, so a listener must not add or remove listeners from inside
    // a call.
    for (TBoardListener* listener : listeners_) {
        (listener->*call)();
    }
}

void TBoardDocument::BeginChange() {
    // An open drag still needs before_ as its starting point, so it has to be recorded before the
    // next line overwrites it.
    CloseGesture();
    before_ = game_;
}

void TBoardDocument::CloseGesture() {
    // A stroke needs no EndChange here, since the ToggleCell that began it has already recorded
    // the change.
    if (gesture_ == TGesture::Drag) EndChange();
    gesture_ = TGesture::None;
}

void TBoardDocument::CellsChangedBy(const std::optional<TCellRect>& selectionBefore) {
    Notify(&TBoardListener::CellsEdited);
    // Commands that cannot move the selection pass selection_ itself, which compares equal, so
    // only the cells are told.
    if (selection_ != selectionBefore) Notify(&TBoardListener::SelectionChanged);
    Notify(&TBoardListener::CommandsChanged);
}

void TBoardDocument::SetSelection(const std::optional<TCellRect>& selection) {
    if (selection == selection_) return;
    selection_ = selection;
    Notify(&TBoardListener::SelectionChanged);
}

void TBoardDocument::Select(const TCellRect& rect) {
    const TCellRect onBoard = Intersect(rect, kWholeBoard);
    // A rectangle partly off the board is cut down to what lies on it; one wholly off the board
    // deselects.
    SetSelection(onBoard.Empty() ? std::nullopt : std::optional(onBoard));
}

void TBoardDocument::Deselect() { SetSelection(std::nullopt); }

void TBoardDocument::EndChange() { history_.RecordChange(before_, game_); }

void TBoardDocument::ToggleCell(std::int32_t x, std::int32_t y) {
    BeginChange();
    ::ToggleCell(game_.board, x, y);
    EndChange();
    for (TBoardListener* listener : listeners_) {
        listener->CellEdited(x, y);
    }
    Notify(&TBoardListener::CommandsChanged);
}

void TBoardDocument::Step() {
    BeginChange();
    StepGeneration(game_.board, game_.board.rules, game_.topology);
    game_.board.population = CountLive(game_.board.cells); // the step leaves it to the caller
    EndChange();
    Notify(&TBoardListener::GenerationStepped);
    Notify(&TBoardListener::CommandsChanged);
}

void TBoardDocument::Clear() {
    BeginChange();
    ClearBoard(game_.board);
    EndChange();
    Notify(&TBoardListener::CellsEdited);
    Notify(&TBoardListener::CommandsChanged);
}

void TBoardDocument::Scatter(TRandom& random) {
    BeginChange();
    // The callback for single cells stays empty because the listeners hear of the whole scatter at
    // once.
    ScatterRandom(game_.board, random, [](std::int32_t, std::int32_t) {});
    EndChange();
    Notify(&TBoardListener::CellsEdited);
    Notify(&TBoardListener::CommandsChanged);
}

void TBoardDocument::Shift(TShiftDirection direction) {
    BeginChange();
    ShiftBoard(game_.board, scratch_, direction, game_.topology);
    game_.board.population = CountLive(game_.board.cells); // the shift leaves it to the caller
    EndChange();
    Notify(&TBoardListener::CellsEdited);
    Notify(&TBoardListener::CommandsChanged);
}

void TBoardDocument::Invert() {
    BeginChange();
    InvertInside(game_.board, Target());
    EndChange();
    CellsChangedBy(selection_);
}

void TBoardDocument::ClearTarget() {
    BeginChange();
    ClearInside(game_.board, Target());
    EndChange();
    CellsChangedBy(selection_);
}

void TBoardDocument::ClearOutsideSelection() {
    if (!selection_) return;
    BeginChange();
    ClearOutside(game_.board, *selection_);
    EndChange();
    CellsChangedBy(selection_);
}

TEditRefusal TBoardDocument::Transform(TTransform transform) {
    // With neither a selection nor a live cell there is nothing to turn, so no change is begun.
    const std::optional<TCellRect> rect = selection_ ? selection_ : LiveBox(game_.board.cells);
    if (!rect) return TEditRefusal::None;
    BeginChange();
    const TRegionEdit edit = TransformRegion(game_.board, *rect, transform);
    // A refusal returns before EndChange, so no step is recorded and nobody is told. This relies
    // on TransformRegion leaving the board alone when it refuses.
    if (edit.refusal != TEditRefusal::None) return edit.refusal;
    EndChange();
    const std::optional<TCellRect> before = selection_;
    // Without a selection the live cells' box was only a working area and does not become one.
    if (selection_) selection_ = edit.rect;
    CellsChangedBy(before);
    return TEditRefusal::None;
}

TEditRefusal TBoardDocument::Move(TShiftDirection direction) {
    if (!selection_) {
        Shift(direction);
        return TEditRefusal::None;
    }
    // One place as an offset, with y growing downwards: Right is (1, 0), Up is (0, -1).
    const std::int32_t dx = direction == TShiftDirection::Right ? 1 : direction == TShiftDirection::Left ? -1 : 0;
    const std::int32_t dy = direction == TShiftDirection::Down ? 1 : direction == TShiftDirection::Up ? -1 : 0;
    BeginChange();
    const TRegionEdit edit = MoveRegion(game_.board, *selection_, dx, dy);
    if (edit.refusal != TEditRefusal::None) return edit.refusal;
    EndChange();
    const std::optional<TCellRect> before = selection_;
    selection_ = edit.rect;
    CellsChangedBy(before);
    return TEditRefusal::None;
}

TEditRefusal TBoardDocument::Fill(const TFillSettings& settings) {
    BeginChange();
    const TEditRefusal refusal = FillRandom(game_.board, Target(), settings);
    if (refusal != TEditRefusal::None) return refusal;
    EndChange();
    CellsChangedBy(selection_);
    return TEditRefusal::None;
}

std::int32_t TBoardDocument::Paste(const TPattern& pattern, std::int32_t left, std::int32_t top, TPasteMode mode,
                                   const std::optional<TRuleTable>& rules, std::optional<TTopology> topology) {
    BeginChange();
    // Rules and topology go in before the cells, so that PasteCells wraps by the new topology and
    // one undo takes back all three.
    if (rules) game_.board.rules = *rules;
    if (topology) game_.topology = *topology;
    const std::int32_t lost =
        PasteCells(game_.board, pattern.cells, {left, top, pattern.width, pattern.height}, mode, game_.topology);
    EndChange();
    if (rules) Notify(&TBoardListener::RulesChanged);
    // before_ still has to hold the game from before the paste here. Given rules are announced
    // even when equal to the old ones, the topology only when it differs.
    if (game_.topology != before_.topology) Notify(&TBoardListener::TopologyChanged);
    CellsChangedBy(selection_);
    return lost;
}

void TBoardDocument::BeginStroke(std::int32_t x, std::int32_t y) {
    ToggleCell(x, y);
    // Set only after ToggleCell, whose BeginChange resets gesture_ to None.
    gesture_ = TGesture::Stroke;
    // Read after the toggle: a press on a dead cell makes the stroke draw live cells, a press on a
    // live one makes it erase.
    strokeValue_ = game_.board.cells[CellIndex(x, y)];
    strokeX_ = x;
    strokeY_ = y;
}

void TBoardDocument::StrokeTo(std::int32_t x, std::int32_t y) {
    if (gesture_ != TGesture::Stroke) return;
    // The press kept the board as it was before the stroke, so undo takes
    // back the whole stroke without a record of its own.
    bool changed = false;
    // No line is drawn to a place off the board, yet that place is still remembered as the start
    // of the next line.
    if (IsOnBoard(x, y)) {
        PaintLine(game_.board, strokeX_, strokeY_, x, y, strokeValue_,
                  [&](std::int32_t, std::int32_t) { changed = true; });
    }
    strokeX_ = x;
    strokeY_ = y;
    if (changed) Notify(&TBoardListener::CellsEdited); // once for the whole line
}

void TBoardDocument::BeginDrag() {
    if (!selection_) return;
    // Keeps the board that every DragSelection starts again from. It also resets gesture_, so the
    // drag is marked after it.
    BeginChange();
    gesture_ = TGesture::Drag;
    dragFrom_ = *selection_;
}

void TBoardDocument::DragSelection(std::int32_t dx, std::int32_t dy) {
    if (gesture_ != TGesture::Drag) return;
    ClampMove(dragFrom_, dx, dy);
    // Offsets count from where the drag began, so the cells are put back first. DragSelection(3,
    // 0) and then (5, 0) leaves them 5 to the right, not 8, and cells passed over on the way
    // reappear.
    game_.board.cells = before_.board.cells;
    const TRegionEdit edit = MoveRegion(game_.board, dragFrom_, dx, dy);
    Notify(&TBoardListener::CellsEdited);
    SetSelection(edit.rect);
}

void TBoardDocument::EndGesture() {
    // Read before CloseGesture resets it. A stroke announced its commands at the press, so only a
    // drag has a new step to tell of.
    const bool dragged = gesture_ == TGesture::Drag;
    CloseGesture();
    if (dragged) Notify(&TBoardListener::CommandsChanged);
}

void TBoardDocument::SetRules(const TRuleTable& rules, std::optional<TTopology> topology) {
    // An omitted topology counts as the present one. When nothing would differ, no step is made
    // and an open gesture goes on.
    if (rules == game_.board.rules && topology.value_or(game_.topology) == game_.topology) {
        return;
    }
    BeginChange();
    game_.board.rules = rules;
    game_.topology = topology.value_or(game_.topology);
    EndChange();
    if (game_.board.rules != before_.board.rules) Notify(&TBoardListener::RulesChanged);
    if (game_.topology != before_.topology) Notify(&TBoardListener::TopologyChanged);
    Notify(&TBoardListener::CommandsChanged);
}

void TBoardDocument::SetTopology(TTopology topology) {
    if (topology == game_.topology) return;
    BeginChange();
    game_.topology = topology;
    EndChange();
    Notify(&TBoardListener::TopologyChanged);
    Notify(&TBoardListener::CommandsChanged);
}

// Leaves telling the listeners to the caller, and the selection as it is.
void TBoardDocument::ReplaceWith(const TGame& next) {
    BeginChange();
    game_ = next;
    game_.board.population = CountLive(game_.board.cells); // a file may bring a stale count
    EndChange();
}

void TBoardDocument::Replace(const TBoardState& next, std::optional<TTopology> topology) {
    ReplaceWith({next, topology.value_or(game_.topology)});
    Notify(&TBoardListener::BoardReplaced);
    Notify(&TBoardListener::CommandsChanged);
}

void TBoardDocument::ReplaceFromFile(const TBoardState& next, const std::filesystem::path& fileName,
                                     TTopology topology) {
    // Set before Replace, so that listeners told of the new board already find the new name.
    fileName_ = fileName;
    Replace(next, topology);
}

void TBoardDocument::SaveTo(const std::filesystem::path& fileName) {
    SaveBoardFile(fileName, game_.board);
    fileName_ = fileName;
}

void TBoardDocument::SaveSnapshot() {
    // Saving is no step of the history; the listeners are told because a restore has now become
    // possible.
    snapshot_ = game_;
    snapshotSaved_ = true;
    Notify(&TBoardListener::CommandsChanged);
}

bool TBoardDocument::RestoreSnapshot() {
    if (!snapshotSaved_) {
        return false;
    }
    // Going through Replace makes the restore undoable, and the snapshot stays for another one.
    Replace(snapshot_.board, snapshot_.topology);
    return true;
}

bool TBoardDocument::Undo() { return MoveInHistory(&TBoardHistory::Undo); }

bool TBoardDocument::Redo() { return MoveInHistory(&TBoardHistory::Redo); }

bool TBoardDocument::MoveInHistory(bool (TBoardHistory::*move)(TGame&)) {
    // An open drag becomes a step first, so undo takes back the drag and not the command before
    // it.
    CloseGesture();
    const bool moved = (history_.*move)(game_);
    if (moved) {
        Notify(&TBoardListener::BoardReplaced);
    }
    // Told even when nothing moved, because closing a drag may have added a step.
    Notify(&TBoardListener::CommandsChanged);
    return moved;
}

// before_ must keep the game the run started from until EndRun, so no other command may begin a
// change in between.
void TBoardDocument::BeginRun() { BeginChange(); }

void TBoardDocument::ShowRunGeneration(const TBoardState& shown) {
    for (TBoardListener* listener : listeners_) {
        listener->RunGenerationShown(shown);
    }
}

void TBoardDocument::EndRun() {
    EndChange();
    // Raised only around BoardReplaced, so that listeners can tell a run's end from a load or an
    // undo.
    runEnding_ = true;
    Notify(&TBoardListener::BoardReplaced);
    runEnding_ = false;
    Notify(&TBoardListener::CommandsChanged);
}
