// SPDX-License-Identifier: GPL-3.0-or-later
#include "Unit1.h"

#include <QCursor>
#include <QFile>
#include <QIcon>
#include <QPixmap>
#include <QWidget>

#include <algorithm>
#include <chrono>
#include <functional>
#include <thread>

#include "RuleAtlasForm.h"
#include "engine/edits.h"
#include "graph_window.h"
#include "view/geometry.h"
#include "platform/application.h"
#include "platform/clipboard.h"
#include "platform/events.h"
#include "platform/fonts.h"
#include "storage/board_file.h"
#include "storage/board_loading.h"
#include "storage/pattern_placement.h"
#include "storage/pattern_rle_writer.h"
#include "view/file_filters.h"
#include "view/load_error_text.h"
#include "view/pattern_error_text.h"
#include "view/status_text.h"
#include "view/window_icon.h"

TForm1* Form1 = nullptr;

namespace {

const QString kAppTitle = QStringLiteral("ゾルテミア");
const QString kRunCaption = QStringLiteral("自動更新(&R)");
const QString kRunAgainCaption = QStringLiteral("自動更新(&A)");
const QString kStopCaption = QStringLiteral("中止(&C)");
const QString kAboutText = QStringLiteral("ゾルテミア Version1.12\n\n"
                                          "生と死の規則を自分で決めるライフゲームのエディタ兼プレーヤー\n"
                                          "© 2026 ゾルテミア開発チーム");

const QString kDesktopEntry = QStringLiteral("org.zoltemia.Zoltemia");

// The time from one generation to the next for each pace item, fastest first.
constexpr std::chrono::nanoseconds kSecond = std::chrono::seconds(1);
constexpr std::array<std::chrono::nanoseconds, 6> kPacePeriods = {
    std::chrono::nanoseconds(0), kSecond / 60, kSecond / 30, kSecond / 10, kSecond / 3, kSecond};

constexpr int kOuterWidth = 720;
constexpr int kOuterHeight = 574;

template <class TControl> TControl* Place(TControl* control, int left, int top, int width, int height) {
    control->setGeometry(left, top, width, height);
    return control;
}

std::filesystem::path ToPath(const QString& fileName) {
#ifdef _WIN32
    return std::filesystem::path(fileName.toStdWString());
#else
    return std::filesystem::path(QFile::encodeName(fileName).toStdString());
#endif
}

// Holds the worker at its next waiting point for as long as it lives.
class TWorkerHold {
public:
    explicit TWorkerHold(TThread& thread) : thread_(thread) { thread_.Hold(); }
    ~TWorkerHold() { thread_.Release(); }
    TWorkerHold(const TWorkerHold&) = delete;
    TWorkerHold& operator=(const TWorkerHold&) = delete;

private:
    TThread& thread_;
};

} // namespace

TForm1::TForm1() : MainMenu1(menuBar()), OpenDialog(this), SaveDialog(this) {
    Form1 = this;
    BuildLayout();
    BuildMenus();
    FormCreate();
}

TForm1::~TForm1() {
    FormDestroy();
    if (Form1 == this) {
        Form1 = nullptr;
    }
}

void TForm1::BuildLayout() {
    SetCaption(kAppTitle + QLatin1Char(' '));
    SetOuterSize(kOuterWidth, kOuterHeight);
    setFont(SystemFont(12));
    setWindowIcon(QIcon(QPixmap::fromImage(WindowIconImage())));

    // Created in tab order; the panels take no focus.
    QWidget* client = Client();
    screen = Place(new TImage(client), 8, 2, kBoardPixels, kBoardPixels);
    xZahyo = Place(new TPanel(client, TAlignment::taLeftJustify), 8, 488, 80, 18);
    xZahyo->SetCaption(QStringLiteral("X="));
    yZahyo = Place(new TPanel(client, TAlignment::taLeftJustify), 104, 488, 80, 18);
    yZahyo->SetCaption(QStringLiteral("Y="));
    CtrButton = Place(new TButton(client, kRunCaption), 496, 352, 97, 25);
    creN = Place(new TPanel(client, TAlignment::taLeftJustify), 192, 488, 97, 18);
    creN->SetCaption(QStringLiteral("生物数"));
    ruleP = Place(new TPanel(client, TAlignment::taLeftJustify), 504, 48, 192, 290);
    ruleP->setFont(SystemFont(11));
    Panel1 = Place(new TPanel(client, TAlignment::taCenter), 504, 8, 192, 32);
    Panel1->SetCaption(QStringLiteral("周辺の生物数と生死"));
    NextButton = Place(new TButton(client, QStringLiteral("世代更新(&N)")), 608, 352, 97, 25);
    // Wide enough for "世代 -2147483648" (107 pixels in 12-pixel IPA P Gothic).
    sedaiP = Place(new TPanel(client, TAlignment::taLeftJustify), 304, 488, 112, 18);
    sedaiP->SetCaption(QStringLiteral("世代"));
    fateP = Place(new TPanel(client, TAlignment::taLeftJustify), 424, 488, 90, 18);
    ClearButton = Place(new TButton(client, QStringLiteral("クリア(&C)")), 496, 392, 97, 25);
    MsaveButton = Place(new TButton(client, QStringLiteral("状況記憶(&S)")), 496, 456, 99, 25);
    MloadButton = Place(new TButton(client, QStringLiteral("状況再生(&L)")), 608, 456, 99, 25);
    MloadButton->setEnabled(false);
    RandButton = Place(new TButton(client, QStringLiteral("乱数配置(&P)")), 608, 392, 97, 25);

    screen->OnMouseDown = [this](TMouseButton button, TShiftState shift, int x, int y) {
        screenMouseDown(button, shift, x, y);
    };
    screen->OnMouseMove = [this](TShiftState shift, int x, int y) { screenMouseMove(shift, x, y); };
    CtrButton->OnClick = [this] { CtrButtonClick(); };
    NextButton->OnClick = [this] { NextButtonClick(); };
    ClearButton->OnClick = [this] { ClearButtonClick(); };
    RandButton->OnClick = [this] { RandButtonClick(); };
    MsaveButton->OnClick = [this] { MsaveButtonClick(); };
    MloadButton->OnClick = [this] { MloadButtonClick(); };

    OpenDialog.DefaultExt = QStringLiteral("lfd");
    OpenDialog.Filter = OpenDialogFilter();
    SaveDialog.DefaultExt = QStringLiteral("lfd");
    SaveDialog.Filter = QStringLiteral("状況データ(*.lfd;*.LFD)|*.lfd;*.LFD|すべてのファイル|*.*");
}

void TForm1::BuildMenus() {
    MenuFile = MainMenu1.AddSubmenu(QStringLiteral("ファイル(&F)"));
    MenuSave = MenuFile->Add(QStringLiteral("状況保存(&S)"));
    MenuLoad = MenuFile->Add(QStringLiteral("状況読込み(&L)"));
    N1 = MenuFile->Add(QStringLiteral("-"));
    MenuExit = MenuFile->Add(QStringLiteral("終了(&X)"));
    MenuEdit = MainMenu1.AddSubmenu(QStringLiteral("編集(&E)"));
    MenuUndo = MenuEdit->Add(QStringLiteral("元に戻す(&U)"));
    MenuUndo->SetShortCuts({QKeySequence(Qt::CTRL | Qt::Key_Z)});
    MenuRedo = MenuEdit->Add(QStringLiteral("やり直し(&R)"));
    MenuRedo->SetShortCuts({QKeySequence(Qt::CTRL | Qt::Key_Y), QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_Z)});
    N2 = MenuEdit->Add(QStringLiteral("-"));
    MenuCopy = MenuEdit->Add(QStringLiteral("コピー(&C)"));
    MenuCopy->SetShortCuts({QKeySequence(Qt::CTRL | Qt::Key_C)});
    MenuPaste = MenuEdit->Add(QStringLiteral("貼り付け(&P)"));
    MenuPaste->SetShortCuts({QKeySequence(Qt::CTRL | Qt::Key_V)});
    MenuMove = MainMenu1.AddSubmenu(QStringLiteral("移動(&M)"));
    MenuUp = MenuMove->Add(QStringLiteral("上(&U)"));
    MenuRight = MenuMove->Add(QStringLiteral("右(&R)"));
    MenuDown = MenuMove->Add(QStringLiteral("下(&D)"));
    MenuLeft = MenuMove->Add(QStringLiteral("左(&L)"));
    MenuPace = MainMenu1.AddSubmenu(QStringLiteral("速度(&V)"));
    MenuUnlimited = MenuPace->AddRadioItem(QStringLiteral("無制限(&9)"));
    MenuPaces = {MenuPace->AddRadioItem(QStringLiteral("最高速(&0)")),
                 MenuPace->AddRadioItem(QStringLiteral("毎秒 60 世代(&1)")),
                 MenuPace->AddRadioItem(QStringLiteral("毎秒 30 世代(&2)")),
                 MenuPace->AddRadioItem(QStringLiteral("毎秒 10 世代(&3)")),
                 MenuPace->AddRadioItem(QStringLiteral("毎秒 3 世代(&4)")),
                 MenuPace->AddRadioItem(QStringLiteral("毎秒 1 世代(&5)"))};
    MenuPaces[0]->SetChecked(true); // the fastest pace that paints every generation is the default
    MenuAnalysis = MainMenu1.AddSubmenu(QStringLiteral("解析(&I)"));
    MenuCycleStop = MenuAnalysis->AddCheckItem(QStringLiteral("周期で停止(&S)"));
    MenuGraph = MenuAnalysis->Add(QStringLiteral("生物数グラフ(&G)"));
    MenuRuleAtlas = MenuAnalysis->Add(QStringLiteral("規則一覧(&B)"));
    MenuAbout = MainMenu1.AddCommand(QStringLiteral("バージョン情報(&A)"));
    for (TMenuItem* item : {MenuSave, MenuLoad, MenuExit, MenuUndo, MenuRedo, MenuCopy, MenuPaste, MenuUp, MenuRight,
                            MenuDown, MenuLeft, MenuUnlimited, MenuCycleStop, MenuGraph, MenuRuleAtlas, MenuAbout}) {
        item->OnClick = [this](TMenuItem* sender) { MenuClick(sender); };
    }
    for (TMenuItem* item : MenuPaces) {
        item->OnClick = [this](TMenuItem* sender) { MenuClick(sender); };
    }
}

void TForm1::BuildRuleSelectors() {
    for (std::int32_t i = 0; i < kRuleCount; ++i) {
        auto* group = new TRadioGroup(ruleP); // owned by the rule panel
        ruleGroups[static_cast<std::size_t>(i)] = group;
        group->setGeometry(0, 32 * i, 190, 32);
        group->SetCaption(QStringLiteral("生物数 ") + QString::number(i));
        group->SetColumns(3);
        group->AddItem(QStringLiteral("生"));
        group->AddItem(QStringLiteral("維持"));
        group->AddItem(QStringLiteral("死"));
        group->setEnabled(true);
        group->OnClick = [this, i](int code) { RuleClicked(i, code); };
    }
    // The selectors come between the auto-run button and the step button.
    QWidget* previous = CtrButton;
    for (TRadioGroup* group : ruleGroups) {
        for (int item = 0; item < 3; ++item) {
            QWidget::setTabOrder(previous, group->ItemButton(item));
            previous = group->ItemButton(item);
        }
    }
    QWidget::setTabOrder(previous, NextButton);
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
    runThread = std::make_unique<TRunThread>(*this);
    DragAcceptFiles(true);
    UpdateControls();
}

void TForm1::FormDestroy() {
    // The worker may be parked, computing or waiting for a repaint; every one
    // of its waits ends on the request, so waiting for it cannot hang, and it
    // touches nothing of the window after the request.
    runThread->Terminate();
    runThread.reset(); // joins the thread
    if (graphWindow != nullptr) {
        document.RemoveListener(*graphWindow);
        delete graphWindow; // a child window of this one
        graphWindow = nullptr;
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

bool TForm1::WorkerOwnsBoard() const { return runPhase != TRunPhase::Off || runThread->running.load(); }

void TForm1::UpdateControls() {
    const bool boardFree = !WorkerOwnsBoard();
    const bool runOn = runPhase == TRunPhase::On;
    for (TRadioGroup* group : ruleGroups) {
        group->setEnabled(!runOn);
    }
    CtrButton->SetCaption(runOn ? kStopCaption : runStopped ? kRunAgainCaption : kRunCaption);
    CtrButton->setEnabled(true);
    // Whatever changes or stores the board waits for the hand-back.
    NextButton->setEnabled(boardFree);
    ClearButton->setEnabled(boardFree);
    RandButton->setEnabled(boardFree);
    MsaveButton->setEnabled(boardFree);
    MloadButton->setEnabled(boardFree && document.HasSnapshot());
    MenuFile->SetEnabled(boardFree);
    MenuMove->SetEnabled(boardFree);
    MenuUndo->SetEnabled(boardFree && document.History().CanUndo());
    MenuRedo->SetEnabled(boardFree && document.History().CanRedo());
    MenuPaste->SetEnabled(boardFree);
    MenuCopy->SetEnabled(true); // copies what is on screen, also during a run
    DragAcceptFiles(boardFree);
    if (graphWindow != nullptr) {
        graphWindow->SetBoardFree(boardFree);
    }
}

// A pick is the document's at once, as a step of its own; while the worker
// owns the board it waits for the hand-back.
void TForm1::RuleClicked(std::int32_t count, std::int32_t code) {
    TRuleTable rules = pendingRules ? *pendingRules : WorkerOwnsBoard() ? runRules : document.Board().rules;
    rules[static_cast<std::size_t>(count)] = code;
    ApplyRules(rules);
}

// While a run is on the selectors are off, and so is this.
void TForm1::ApplyRules(const TRuleTable& rules) {
    if (runPhase == TRunPhase::On) {
        return;
    }
    if (WorkerOwnsBoard()) {
        pendingRules = rules;
        return;
    }
    document.SetRules(rules);
}

void TForm1::PlaceBoard(const TBoardState& board) {
    if (WorkerOwnsBoard()) {
        return;
    }
    document.Replace(board);
}

TRuleAtlasForm& TForm1::RuleAtlas() {
    if (!ruleAtlas) {
        ruleAtlas = std::make_unique<TRuleAtlasForm>(
            this, TRuleAtlasActions{[this](const TRuleTable& rules) { ApplyRules(rules); },
                                    [this](const TBoardState& board) { PlaceBoard(board); }});
        if (const auto path = ProgramAtlas()) {
            ruleAtlas->Open(*path);
        }
    }
    return *ruleAtlas;
}

void TForm1::ShowRules() {
    for (std::size_t i = 0; i < ruleGroups.size(); ++i) {
        ruleGroups[i]->SetItemIndex(document.Board().rules[i]); // >2 selects "死", <0 none
    }
}

// The view recounts the population into the board as it paints; the document
// has counted it already, so the count stays as it is.
void TForm1::CellEdited(std::int32_t x, std::int32_t y) {
    view->PaintCell(document.Board(), x, y);
    ShowFate();
}

void TForm1::CellsEdited() {
    view->PaintWholeBoard(document.LiveBoard());
    ShowFate();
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

void TForm1::CommandsChanged() { UpdateControls(); }

// The picture is painted already, by ShowGeneration.
void TForm1::RunGenerationShown(const TBoardState&) { ShowFate(); }

void TForm1::ShowFate() {
    const TFate fate = fateWatch.Fate();
    if (fate.kind != shownFate.kind || fate.period != shownFate.period) {
        shownFate = fate;
        fateP->SetCaption(FateText(fate));
    }
}

// Packs and digests each generation once for the watches; the watch of the
// document keeps the state, for the end of the run. The population graph gets
// every generation, also those the unlimited pace leaves unpainted.
bool TForm1::GenerationComputed(const TBoardState& board) {
    runPacked = PackBoard(board.cells);
    populationWatch.ObserveRun(PackedPopulation(runPacked));
    if (runRepeats.Repeats()) {
        fateWatch.ObserveRun(runPacked);
    } else {
        const std::uint64_t digest = PackedDigest(runPacked);
        runRepeats.Observe(runPacked, digest);
        fateWatch.ObserveRun(runPacked, digest);
    }
    return runRepeats.Repeats() && cycleStop.load();
}

void TForm1::ShowGeneration(TBoardState& shown, const std::atomic<bool>& stop) {
    view->PaintGeneration(shown, stop); // first: it counts the population
    if (!stop.load()) {
        document.ShowRunGeneration(shown);
    }
}

void TForm1::screenMouseDown(TMouseButton, TShiftState, int x, int y) {
    if (WorkerOwnsBoard()) {
        return;
    }
    const std::int32_t column = PixelToCell(x);
    const std::int32_t row = PixelToCell(y);
    if (!IsOnBoard(column, row)) {
        return;
    }
    document.ToggleCell(column, row);
}

void TForm1::screenMouseMove(TShiftState, int x, int y) {
    xZahyo->SetCaption(PointerXText(PixelToCell(x)));
    yZahyo->SetCaption(PointerYText(PixelToCell(y)));
}

void TForm1::NextButtonClick() {
    if (WorkerOwnsBoard()) {
        return;
    }
    const TWorkerHold hold(*runThread);
    CtrButton->setEnabled(false);
    document.Step();
    CtrButton->setEnabled(true);
}

void TForm1::CtrButtonClick() {
    if (ctrBusy) {
        return;
    }
    ctrBusy = true;
    if (WorkerOwnsBoard()) {
        // Stop: the worker finishes its generation and hands the board back;
        // the controls that change or store the board wait for that.
        runThread->RequestStop();
        if (runPhase == TRunPhase::On) {
            runPhase = TRunPhase::Stopping;
        }
        runStopped = true;
    } else {
        runRules = document.Board().rules;
        document.BeginRun(); // the whole run is one step of the history
        // The worker is parked: its board is ours to fill until it is woken.
        runThread->board = document.Board();
        runRepeats.Restart(PackBoard(document.Board().cells), runRules);
        runPhase = TRunPhase::On;
        runThread->runRequest.store(true);
        runThread->Wake();
    }
    UpdateControls();
    ctrBusy = false;
}

// Drops come back together with the controls, on the main thread, so that no
// drop can arrive while the window still counts the board as lent.
void TForm1::HandBackComplete() {
    // The worker cleared `running` right after copying its board over ours,
    // and queued this call after that: seeing it cleared makes the whole
    // handed-back board visible on this thread (at once; the loop never turns).
    while (runThread->running.load()) {
        std::this_thread::yield();
    }
    if (runPhase == TRunPhase::On) {
        runStopped = true; // it stopped by itself, at a repeat
    }
    runPhase = TRunPhase::Off;
    document.EndRun(); // the run is one step; a pick made while it stopped is the next
    if (pendingRules) {
        document.SetRules(*pendingRules);
        pendingRules.reset();
    }
    UpdateNow(); // the last generation and the controls on the display at once
}

void TForm1::ClearButtonClick() {
    if (WorkerOwnsBoard()) {
        return;
    }
    if (MessageDlg(QStringLiteral("現在のゲームを破棄しますか？"), TMsgDlgType::mtWarning, mbOK | mbCancel, 0) !=
        TModalResult::mrOk) {
        return;
    }
    document.Clear();
}

void TForm1::RandButtonClick() {
    if (WorkerOwnsBoard()) {
        return;
    }
    document.Scatter(random);
}

void TForm1::MsaveButtonClick() {
    if (WorkerOwnsBoard()) {
        return;
    }
    document.SaveSnapshot();
}

void TForm1::MloadButtonClick() {
    if (WorkerOwnsBoard()) {
        return;
    }
    document.RestoreSnapshot();
}

void TForm1::MenuClick(TMenuItem* sender) {
    const bool boardFree = !WorkerOwnsBoard();
    if (sender == MenuSave) {
        if (boardFree && SaveDialog.Execute()) {
            document.SaveTo(ToPath(SaveDialog.FileName));
        }
    } else if (sender == MenuLoad) {
        if (boardFree && OpenDialog.Execute()) {
            OpenFile(ToPath(OpenDialog.FileName));
        }
    } else if (sender == MenuExit) {
        if (Application != nullptr) {
            Application->Terminate();
        } else {
            close();
        }
    } else if (sender == MenuUndo) {
        MoveInHistory(&TBoardDocument::Undo);
    } else if (sender == MenuRedo) {
        MoveInHistory(&TBoardDocument::Redo);
    } else if (sender == MenuCopy) {
        CopyToClipboard();
    } else if (sender == MenuPaste) {
        PasteFromClipboard();
    } else if (sender == MenuUp || sender == MenuRight || sender == MenuDown || sender == MenuLeft) {
        if (boardFree) {
            const TShiftDirection direction = sender == MenuUp      ? TShiftDirection::Up
                                              : sender == MenuRight ? TShiftDirection::Right
                                              : sender == MenuDown  ? TShiftDirection::Down
                                                                    : TShiftDirection::Left;
            document.Shift(direction);
        }
    } else if (const auto pace = std::find(MenuPaces.begin(), MenuPaces.end(), sender); pace != MenuPaces.end()) {
        SetPace(static_cast<std::size_t>(pace - MenuPaces.begin()));
    } else if (sender == MenuUnlimited) {
        runThread->SetPeriod(TRunThread::kUnlimited);
    } else if (sender == MenuCycleStop) {
        cycleStop.store(MenuCycleStop->Checked());
    } else if (sender == MenuGraph) {
        OpenGraph();
    } else if (sender == MenuRuleAtlas) {
        RuleAtlas().show();
        RuleAtlas().raise();
        RuleAtlas().activateWindow();
    } else if (sender == MenuAbout) {
        ShowMessage(kAboutText);
    }
}

// A drop carries full names; the first file is loaded and the rest ignored.
void TForm1::WMDropFiles(const QStringList& files) {
    if (WorkerOwnsBoard() || files.isEmpty()) {
        return;
    }
    OpenFile(ToPath(files.first()));
}

// A pattern by its extension, onto a cleared board under its own rule and
// placed as zoltemia-cli places it; any other name is taken for a board file.
void TForm1::OpenFile(const std::filesystem::path& path) {
    if (WorkerOwnsBoard()) {
        return;
    }
    const TBoardFormat format = BoardFormatFromExtension(path).value_or(TBoardFormat::BoardFile);
    const auto loaded = LoadBoardFromPath(path, format, std::nullopt, loadBoard);
    if (!loaded) {
        ShowMessage(LoadErrorText(loaded.error(), format));
        return;
    }
    document.ReplaceFromFile(loadBoard, path);
    if (loaded->positionIgnored) {
        ShowMessage(PositionIgnoredText()); // over the board, which shows where the pattern went
    }
}

void TForm1::MoveInHistory(bool (TBoardDocument::*move)()) {
    if (WorkerOwnsBoard()) {
        return;
    }
    (document.*move)();
}

void TForm1::CopyToClipboard() {
    const TBoardState* source = &document.Board();
    if (WorkerOwnsBoard()) {
        // The worker's board is its own until the hand-back: copy the
        // generation on screen, under the run's rules.
        view->ShownBoard(copyBoard);
        copyBoard.rules = runRules;
        source = &copyBoard;
    }
    SetClipboardText(QString::fromStdString(WriteRlePattern(*source)));
}

// The live cells of the clipboard's pattern with the top-left of its box on
// the cell under the pointer, or centred when the pointer is not over the
// board. The board's rule and generation stay; the pattern's are ignored.
void TForm1::PasteFromClipboard() {
    if (WorkerOwnsBoard()) {
        return;
    }
    const std::string text = ClipboardText().toStdString();
    const auto pattern = ReadPattern(text);
    if (!pattern) {
        ShowMessage(PatternErrorText(pattern.error(), DetectPatternFormat(text)));
        return;
    }
    if (pattern->cells.none()) {
        ShowMessage(EmptyPatternText());
        return;
    }
    const QPoint pointer = screen->mapFromGlobal(QCursor::pos());
    const std::int32_t column = PixelToCell(pointer.x());
    const std::int32_t row = PixelToCell(pointer.y());
    TPlacement at{column, row};
    if (!IsOnBoard(column, row)) {
        TPattern centred = *pattern;
        centred.position.reset();
        at = PatternPlacement(centred);
    }
    document.Stamp(*pattern, at.left, at.top);
}

void TForm1::OpenGraph() {
    if (graphWindow == nullptr) {
        graphWindow = new TGraphWindow(this, populationWatch); // deleted by FormDestroy
        document.AddListener(*graphWindow);
    }
    graphWindow->Open(!WorkerOwnsBoard());
}

void TForm1::SetPace(std::size_t index) { runThread->SetPeriod(kPacePeriods.at(index)); }

int ProgramEntry(int argc, char** argv) {
    TApplication application(argc, argv);
    application.SetTitle(kAppTitle);
    application.SetDesktopFileName(kDesktopEntry);
    std::unique_ptr<TForm1> form;
    application.CreateForm(form);
    // `zoltemia FILE` opens FILE as a drop would, once the window is up, so
    // that a refusal shows over it. Any further argument is ignored.
    std::function<void()> openArgument;
    if (!application.Arguments().empty()) {
        openArgument = [window = form.get(), path = std::filesystem::path(application.Arguments().front())] {
            DispatchEvent([&] { window->OpenFile(path); });
        };
    }
    const int result = application.Run(openArgument);
    form.reset(); // destroys the window after the loop has ended
    return result;
}
