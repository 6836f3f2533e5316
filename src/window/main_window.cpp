// SPDX-License-Identifier: GPL-3.0-or-later
#include "window/main_window.h"

#include <algorithm>

#include "graph/graph_window.h"
#include "object_list/object_list_form.h"
#include "platform/file_path.h"
#include "rule_atlas/rule_atlas_form.h"
#include "view/geometry.h"
#include "view/status_text.h"

TForm1* Form1 = nullptr;

TForm1::TForm1() : MainMenu1(menuBar()), OpenDialog(this), SaveDialog(this) {
    Form1 = this;
    BuildLayout();
    BuildMenus();
    FormCreate();
}

TForm1::~TForm1() {
    FormDestroy();
    if (Form1 == this) Form1 = nullptr;
}

void TForm1::FormCreate() {
    view = std::make_unique<TBoardView>(*screen, *creN, *sedaiP);
    BuildRuleSelectors();
    ShowRules();
    view->PaintBlankBoard(document.Board());
    document.AddListener(fateWatch);       // first: the window shows what it knows
    document.AddListener(populationWatch); // before the graph, which reads it
    document.AddListener(*this);
    OpenDialog.Options = ofHideReadOnly | ofFileMustExist;
    SaveDialog.Options = ofOverwritePrompt | ofHideReadOnly;
    random = TRandom(TRandom::ClockSeed());
    fillSeeds = TRandom(TRandom::ClockSeed() + 1);
    autoRun = std::make_unique<TAutoRun>(document, fateWatch, populationWatch, static_cast<TAutoRunHost&>(*this));
    DragAcceptFiles(true);
    UpdateControls();
}

void TForm1::FormDestroy() {
    // The worker may be parked, computing or waiting for a repaint; every one
    // of its waits ends on the request, so waiting for it cannot hang, and it
    // touches nothing of the window after the request.
    autoRun->Shutdown();
    if (graphWindow != nullptr) {
        document.RemoveListener(*graphWindow);
        delete graphWindow; // a child window of this one
        graphWindow = nullptr;
    }
    if (objectList != nullptr) {
        document.RemoveListener(*objectList);
        delete objectList; // a child window of this one, which highlights on the view
        objectList = nullptr;
    }
    document.RemoveListener(*this);
    document.RemoveListener(populationWatch);
    document.RemoveListener(fateWatch);
    for (TRadioGroup*& group : ruleGroups) {
        delete group; // a widget of the rule panel
        group = nullptr;
    }
    view.reset(); // workBmp, then gridBmp
}

// A pick is the document's at once, as a step of its own; while the worker
// owns the board it waits for the hand-back.
void TForm1::RuleClicked(std::int32_t count, std::int32_t code) {
    TRuleTable rules = autoRun->RulesToEdit();
    rules[static_cast<std::size_t>(count)] = code;
    ApplyRules(rules);
}

void TForm1::PlaceBoard(const TBoardState& board, TTopology topology) {
    if (WorkerOwnsBoard()) return;
    document.Replace(board, topology);
}

TRuleAtlasForm& TForm1::RuleAtlas() {
    if (!ruleAtlas) {
        ruleAtlas = std::make_unique<TRuleAtlasForm>(
            this,
            TRuleAtlasActions{[this](const TRuleTable& rules) { ApplyRules(rules); },
                              [this](const TBoardState& board, TTopology topology) { PlaceBoard(board, topology); }});
        if (const auto path = ProgramAtlas()) ruleAtlas->Open(*path);
        ruleAtlas->ShowCurrentRule(document.Board().rules);
    }
    return *ruleAtlas;
}

void TForm1::ShowRules() {
    for (std::size_t i = 0; i < ruleGroups.size(); ++i) {
        ruleGroups[i]->SetItemIndex(document.Board().rules[i]); // >2 selects "死", <0 none
    }
    ShowRuleTitle();
    Item(kTopologyIds[static_cast<std::size_t>(document.Topology())])->SetChecked(true);
    if (ruleAtlas) ruleAtlas->ShowCurrentRule(document.Board().rules);
}

void TForm1::ShowFate() {
    const TFate fate = fateWatch.Fate();
    if (fate.kind != shownFate.kind || fate.period != shownFate.period) {
        shownFate = fate;
        fateP->SetCaption(FateText(fate));
    }
}

// The view recounts the population into the board as it paints; the document
// has counted it already, so the count stays as it is.
void TForm1::CellEdited(std::int32_t x, std::int32_t y) {
    view->PaintCell(document.Board(), x, y);
    ShowFate();
}

void TForm1::CellsEdited() {
    view->PaintEditedCells(document.LiveBoard());
    ShowFate();
}

// The frame runs along the grid lines around the selected cells, so that it
// covers no pixel of a cell.
void TForm1::SelectionChanged() {
    const std::optional<TCellRect>& selection = document.Selection();
    if (selection) {
        screen->SetFrame(QRect(selection->left * kCellPitch, selection->top * kCellPitch,
                               selection->width * kCellPitch + 1, selection->height * kCellPitch + 1));
        selectP->SetCaption(SelectionSizeText(selection->width, selection->height));
    } else {
        screen->SetFrame(std::nullopt);
        selectP->SetCaption(QString());
    }
    UpdateControls();
}

void TForm1::GenerationStepped() {
    view->PaintChangedCells(document.LiveBoard());
    ShowFate();
}

void TForm1::BoardReplaced() {
    view->PaintWholeBoard(document.LiveBoard());
    ShowRules();
    ShowFate();
}

void TForm1::RulesChanged() {
    ShowRules();
    ShowFate();
}

void TForm1::PaintRunGeneration(TBoardState& shown, const std::atomic<bool>& stop) {
    view->PaintGeneration(shown, stop);
}

// A press starts what the button does until it is let go: with Shift a new
// selection once the pointer moves to another cell (a click toggles as ever),
// inside the selection a drag of its cells, outside it the end of the
// selection, and elsewhere a stroke that starts by toggling the cell.
void TForm1::screenMouseDown(TMouseButton, TShiftState shift, int x, int y) {
    if (WorkerOwnsBoard()) return;
    document.EndGesture(); // a press whose release never came
    gesture = TGesture::None;
    const std::int32_t column = PixelToCell(x);
    const std::int32_t row = PixelToCell(y);
    if (!IsOnBoard(column, row)) return;
    gestureX = column;
    gestureY = row;
    const std::optional<TCellRect>& selection = document.Selection();
    if (shift.Shift) {
        gesture = TGesture::ShiftPress; // a selection once the pointer leaves the cell
    } else if (selection && selection->Contains(column, row)) {
        gesture = TGesture::Drag;
        document.BeginDrag();
    } else if (selection) {
        document.Deselect();
    } else {
        gesture = TGesture::Stroke;
        document.BeginStroke(column, row);
    }
}

void TForm1::screenMouseMove(TShiftState shift, int x, int y) {
    const std::int32_t column = PixelToCell(x);
    const std::int32_t row = PixelToCell(y);
    xZahyo->SetCaption(PointerXText(column));
    yZahyo->SetCaption(PointerYText(row));
    if (WorkerOwnsBoard() || !(shift.Left || shift.Right || shift.Middle)) return;
    switch (gesture) {
    case TGesture::None:
        break;
    case TGesture::Stroke:
        document.StrokeTo(column, row);
        break;
    case TGesture::ShiftPress:
        if (column == gestureX && row == gestureY) break;
        gesture = TGesture::Select;
        [[fallthrough]];
    case TGesture::Select:
        document.Select(RectFromCorners(gestureX, gestureY, std::clamp(column, 0, kBoardSide - 1),
                                        std::clamp(row, 0, kBoardSide - 1)));
        break;
    case TGesture::Drag:
        document.DragSelection(column - gestureX, row - gestureY);
        break;
    }
}

void TForm1::screenMouseUp(TMouseButton, TShiftState, int, int) {
    const TGesture ended = gesture;
    gesture = TGesture::None;
    if (ended == TGesture::None || WorkerOwnsBoard()) return;
    document.EndGesture();
    if (ended == TGesture::ShiftPress) document.ToggleCell(gestureX, gestureY); // a click as any other
}

// A drop carries full names; the first file is loaded and the rest ignored.
void TForm1::WMDropFiles(const QStringList& files) {
    if (WorkerOwnsBoard() || files.isEmpty()) return;
    OpenFile(ToPath(files.first()));
}

void TForm1::OpenGraph() {
    if (graphWindow == nullptr) {
        graphWindow = new TGraphWindow(this, populationWatch); // deleted by FormDestroy
        document.AddListener(*graphWindow);
    }
    graphWindow->Open(!WorkerOwnsBoard());
}

// The list highlights on the board's picture through the view.
void TForm1::OpenObjectList() {
    if (objectList == nullptr) {
        objectList = new TObjectListForm(this, document, fateWatch, [this](const TBoardHighlight& highlight) {
            view->SetHighlight(highlight);
        }); // deleted by FormDestroy
        document.AddListener(*objectList);
    }
    objectList->Open(!WorkerOwnsBoard());
}

void TForm1::OpenRuleAtlas() {
    RuleAtlas().show();
    RuleAtlas().raise();
    RuleAtlas().activateWindow();
}
