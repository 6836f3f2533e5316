// SPDX-License-Identifier: GPL-3.0-or-later
#include "document/board_document.h"

#include <algorithm>

#include "engine/generation.h"
#include "engine/live_cells.h"
#include "storage/board_file.h"

TBoardDocument::TBoardDocument() { board_.rules = kDefaultRules; }

void TBoardDocument::AddListener(TBoardListener& listener) { listeners_.push_back(&listener); }

void TBoardDocument::RemoveListener(TBoardListener& listener) { std::erase(listeners_, &listener); }

template <class TCall> void TBoardDocument::Notify(TCall call) {
    for (TBoardListener* listener : listeners_) {
        (listener->*call)();
    }
}

void TBoardDocument::BeginChange() {
    CloseGesture();
    beforeChange_ = board_;
    beforeTopology_ = topology_;
}

void TBoardDocument::CloseGesture() {
    if (gesture_ == TGesture::Drag) EndChange();
    gesture_ = TGesture::None;
}

void TBoardDocument::CellsChangedBy(const std::optional<TCellRect>& selectionBefore) {
    Notify(&TBoardListener::CellsEdited);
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
    SetSelection(onBoard.Empty() ? std::nullopt : std::optional(onBoard));
}

void TBoardDocument::Deselect() { SetSelection(std::nullopt); }

void TBoardDocument::EndChange() { history_.RecordChange(beforeChange_, beforeTopology_, board_, topology_); }

void TBoardDocument::ToggleCell(std::int32_t x, std::int32_t y) {
    BeginChange();
    ::ToggleCell(board_, x, y);
    EndChange();
    for (TBoardListener* listener : listeners_) {
        listener->CellEdited(x, y);
    }
    Notify(&TBoardListener::CommandsChanged);
}

void TBoardDocument::Step() {
    BeginChange();
    StepGeneration(board_, board_.rules, topology_);
    board_.population = CountLive(board_.cells); // the step leaves it to the caller
    EndChange();
    Notify(&TBoardListener::GenerationStepped);
    Notify(&TBoardListener::CommandsChanged);
}

void TBoardDocument::Clear() {
    BeginChange();
    ClearBoard(board_);
    EndChange();
    Notify(&TBoardListener::CellsEdited);
    Notify(&TBoardListener::CommandsChanged);
}

void TBoardDocument::Scatter(TRandom& random) {
    BeginChange();
    ScatterRandom(board_, random, [](std::int32_t, std::int32_t) {});
    EndChange();
    Notify(&TBoardListener::CellsEdited);
    Notify(&TBoardListener::CommandsChanged);
}

void TBoardDocument::Shift(TShiftDirection direction) {
    BeginChange();
    ShiftBoard(board_, scratch_, direction, topology_);
    board_.population = CountLive(board_.cells); // the shift leaves it to the caller
    EndChange();
    Notify(&TBoardListener::CellsEdited);
    Notify(&TBoardListener::CommandsChanged);
}

void TBoardDocument::Invert() {
    BeginChange();
    InvertInside(board_, Target());
    EndChange();
    CellsChangedBy(selection_);
}

void TBoardDocument::ClearTarget() {
    BeginChange();
    ClearInside(board_, Target());
    EndChange();
    CellsChangedBy(selection_);
}

void TBoardDocument::ClearOutsideSelection() {
    if (!selection_) return;
    BeginChange();
    ClearOutside(board_, *selection_);
    EndChange();
    CellsChangedBy(selection_);
}

TEditRefusal TBoardDocument::Transform(TTransform transform) {
    const std::optional<TCellRect> rect = selection_ ? selection_ : LiveBox(board_.cells);
    if (!rect) return TEditRefusal::None;
    BeginChange();
    const TRegionEdit edit = TransformRegion(board_, *rect, transform);
    if (edit.refusal != TEditRefusal::None) return edit.refusal;
    EndChange();
    const std::optional<TCellRect> before = selection_;
    if (selection_) selection_ = edit.rect;
    CellsChangedBy(before);
    return TEditRefusal::None;
}

TEditRefusal TBoardDocument::Move(TShiftDirection direction) {
    if (!selection_) {
        Shift(direction);
        return TEditRefusal::None;
    }
    const std::int32_t dx = direction == TShiftDirection::Right ? 1 : direction == TShiftDirection::Left ? -1 : 0;
    const std::int32_t dy = direction == TShiftDirection::Down ? 1 : direction == TShiftDirection::Up ? -1 : 0;
    BeginChange();
    const TRegionEdit edit = MoveRegion(board_, *selection_, dx, dy);
    if (edit.refusal != TEditRefusal::None) return edit.refusal;
    EndChange();
    const std::optional<TCellRect> before = selection_;
    selection_ = edit.rect;
    CellsChangedBy(before);
    return TEditRefusal::None;
}

TEditRefusal TBoardDocument::Fill(const TFillSettings& settings) {
    BeginChange();
    const TEditRefusal refusal = FillRandom(board_, Target(), settings);
    if (refusal != TEditRefusal::None) return refusal;
    EndChange();
    CellsChangedBy(selection_);
    return TEditRefusal::None;
}

std::int32_t TBoardDocument::Paste(const TPattern& pattern, std::int32_t left, std::int32_t top, TPasteMode mode,
                                   const std::optional<TRuleTable>& rules, std::optional<TTopology> topology) {
    BeginChange();
    if (rules) board_.rules = *rules;
    if (topology) topology_ = *topology;
    const std::int32_t lost =
        PasteCells(board_, pattern.cells, {left, top, pattern.width, pattern.height}, mode, topology_);
    EndChange();
    if (rules || (topology && *topology != beforeTopology_)) Notify(&TBoardListener::RulesChanged);
    CellsChangedBy(selection_);
    return lost;
}

void TBoardDocument::BeginStroke(std::int32_t x, std::int32_t y) {
    ToggleCell(x, y);
    gesture_ = TGesture::Stroke;
    strokeValue_ = board_.cells[CellIndex(x, y)];
    strokeX_ = x;
    strokeY_ = y;
}

void TBoardDocument::StrokeTo(std::int32_t x, std::int32_t y) {
    if (gesture_ != TGesture::Stroke) return;
    // The press kept the board as it was before the stroke, so undo takes
    // back the whole stroke without a record of its own.
    bool changed = false;
    if (IsOnBoard(x, y)) {
        PaintLine(board_, strokeX_, strokeY_, x, y, strokeValue_, [&](std::int32_t, std::int32_t) { changed = true; });
    }
    strokeX_ = x;
    strokeY_ = y;
    if (changed) Notify(&TBoardListener::CellsEdited); // once for the whole line
}

void TBoardDocument::BeginDrag() {
    if (!selection_) return;
    BeginChange();
    gesture_ = TGesture::Drag;
    dragFrom_ = *selection_;
}

void TBoardDocument::DragSelection(std::int32_t dx, std::int32_t dy) {
    if (gesture_ != TGesture::Drag) return;
    ClampMove(dragFrom_, dx, dy);
    board_.cells = beforeChange_.cells;
    const TRegionEdit edit = MoveRegion(board_, dragFrom_, dx, dy);
    Notify(&TBoardListener::CellsEdited);
    SetSelection(edit.rect);
}

void TBoardDocument::EndGesture() {
    const bool dragged = gesture_ == TGesture::Drag;
    CloseGesture();
    if (dragged) Notify(&TBoardListener::CommandsChanged);
}

void TBoardDocument::SetRules(const TRuleTable& rules, std::optional<TTopology> topology) {
    if (rules == board_.rules && topology.value_or(topology_) == topology_) {
        return;
    }
    BeginChange();
    board_.rules = rules;
    topology_ = topology.value_or(topology_);
    EndChange();
    Notify(&TBoardListener::RulesChanged);
    Notify(&TBoardListener::CommandsChanged);
}

void TBoardDocument::SetTopology(TTopology topology) {
    if (topology == topology_) return;
    BeginChange();
    topology_ = topology;
    EndChange();
    Notify(&TBoardListener::RulesChanged);
    Notify(&TBoardListener::CommandsChanged);
}

void TBoardDocument::ReplaceWith(const TBoardState& next, TTopology topology) {
    BeginChange();
    board_ = next;
    topology_ = topology;
    board_.population = CountLive(board_.cells); // a file may bring a stale count
    EndChange();
}

void TBoardDocument::Replace(const TBoardState& next, std::optional<TTopology> topology) {
    ReplaceWith(next, topology.value_or(topology_));
    Notify(&TBoardListener::BoardReplaced);
    Notify(&TBoardListener::CommandsChanged);
}

void TBoardDocument::ReplaceFromFile(const TBoardState& next, const std::filesystem::path& fileName,
                                     TTopology topology) {
    fileName_ = fileName;
    Replace(next, topology);
}

void TBoardDocument::SaveTo(const std::filesystem::path& fileName) {
    SaveBoardFile(fileName, board_);
    fileName_ = fileName;
}

void TBoardDocument::SaveSnapshot() {
    snapshot_ = board_;
    snapshotTopology_ = topology_;
    snapshotSaved_ = true;
    Notify(&TBoardListener::CommandsChanged);
}

bool TBoardDocument::RestoreSnapshot() {
    if (!snapshotSaved_) {
        return false;
    }
    Replace(snapshot_, snapshotTopology_);
    return true;
}

bool TBoardDocument::Undo() { return MoveInHistory(&TBoardHistory::Undo); }

bool TBoardDocument::Redo() { return MoveInHistory(&TBoardHistory::Redo); }

bool TBoardDocument::MoveInHistory(bool (TBoardHistory::*move)(TBoardState&, TTopology&)) {
    CloseGesture();
    const bool moved = (history_.*move)(board_, topology_);
    if (moved) {
        Notify(&TBoardListener::BoardReplaced);
    }
    Notify(&TBoardListener::CommandsChanged);
    return moved;
}

void TBoardDocument::BeginRun() { BeginChange(); }

void TBoardDocument::ShowRunGeneration(const TBoardState& shown) {
    for (TBoardListener* listener : listeners_) {
        listener->RunGenerationShown(shown);
    }
}

void TBoardDocument::EndRun() {
    EndChange();
    runEnding_ = true;
    Notify(&TBoardListener::BoardReplaced);
    runEnding_ = false;
    Notify(&TBoardListener::CommandsChanged);
}
