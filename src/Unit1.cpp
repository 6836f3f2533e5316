#include "Unit1.h"

#include <QFile>
#include <QIcon>
#include <QPixmap>
#include <QWidget>

#include "engine/edits.h"
#include "engine/generation.h"
#include "view/geometry.h"
#include "platform/application.h"
#include "platform/fonts.h"
#include "storage/board_file.h"
#include "view/status_text.h"
#include "view/window_icon.h"

TForm1* Form1 = nullptr;

namespace {

const QString kAppTitle = QStringLiteral("ゾルテミア");
const QString kRunCaption = QStringLiteral("自動更新(&R)");
const QString kRunAgainCaption = QStringLiteral("自動更新(&A)");
const QString kStopCaption = QStringLiteral("中止(&C)");
const QString kNotABoardFile = QStringLiteral("このファイルは設定ファイルではありません。");
const QString kAboutText = QStringLiteral(
    "ゾルテミア Version1.12\n\n"
    "生と死の規則を自分で決めるライフゲームのエディタ兼プレーヤー\n"
    "© 2026 ゾルテミア開発チーム");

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
    sedaiP = Place(new TPanel(client, TAlignment::taLeftJustify), 304, 488, 97, 18);
    sedaiP->SetCaption(QStringLiteral("世代"));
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
    OpenDialog.Filter = QStringLiteral("状況データ|*.lfd;*.LFD|すべてのファイル|*.*");
    SaveDialog.DefaultExt = QStringLiteral("lfd");
    SaveDialog.Filter = QStringLiteral("状況データ(*.lfd;*.LFD)|*.lfd;*.LFD|すべてのファイル|*.*");
}

void TForm1::BuildMenus() {
    MenuFile = MainMenu1.AddSubmenu(QStringLiteral("ファイル(&F)"));
    MenuSave = MenuFile->Add(QStringLiteral("状況保存(&S)"));
    MenuLoad = MenuFile->Add(QStringLiteral("状況読込み(&L)"));
    N1 = MenuFile->Add(QStringLiteral("-"));
    MenuExit = MenuFile->Add(QStringLiteral("終了(&X)"));
    MenuMove = MainMenu1.AddSubmenu(QStringLiteral("移動(&M)"));
    MenuUp = MenuMove->Add(QStringLiteral("上(&U)"));
    MenuRight = MenuMove->Add(QStringLiteral("右(&R)"));
    MenuDown = MenuMove->Add(QStringLiteral("下(&D)"));
    MenuLeft = MenuMove->Add(QStringLiteral("左(&L)"));
    MenuAbout = MainMenu1.AddCommand(QStringLiteral("バージョン情報(&A)"));
    for (TMenuItem* item : {MenuSave, MenuLoad, MenuExit, MenuUp, MenuRight, MenuDown, MenuLeft, MenuAbout}) {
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
        group->SetItemIndex(ruleDeath);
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
    ruleGroups[2]->SetItemIndex(ruleKeep);
    ruleGroups[3]->SetItemIndex(ruleBirth);
    TakeRulesFromSelectors();
    PaintBlankBoard();
    OpenDialog.Options = ofHideReadOnly | ofFileMustExist;
    SaveDialog.Options = ofOverwritePrompt | ofHideReadOnly;
    random = TRandom(TRandom::ClockSeed());
    runThread = std::make_unique<TRunThread>(*this);
    DragAcceptFiles(true);
}

void TForm1::FormDestroy() {
    // The worker may be parked, computing or waiting for a repaint; every one
    // of its waits ends on the request, so waiting for it cannot hang, and it
    // touches nothing of the window after the request.
    runThread->Terminate();
    runThread.reset(); // joins the thread
    for (TRadioGroup*& group : ruleGroups) {
        delete group; // a widget of the rule panel
        group = nullptr;
    }
    view.reset(); // workBmp, then gridBmp
}

bool TForm1::WorkerOwnsBoard() const { return boardLent || runThread->running.load(); }

void TForm1::TakeRulesFromSelectors() {
    for (std::size_t i = 0; i < ruleGroups.size(); ++i) {
        board.rules[i] = ruleGroups[i]->ItemIndex();
    }
}

void TForm1::PaintBlankBoard() { view->PaintBlankBoard(board); }

void TForm1::PaintChangedCells() { view->PaintChangedCells(board); }

void TForm1::ShowBoardState() {
    view->PaintWholeBoard(board);
    for (std::size_t i = 0; i < ruleGroups.size(); ++i) {
        ruleGroups[i]->SetItemIndex(board.rules[i]); // >2 selects "死", <0 none
    }
}

void TForm1::PaintCell(std::int32_t x, std::int32_t y) { view->PaintCell(board, x, y); }

void TForm1::screenMouseDown(TMouseButton, TShiftState, int x, int y) {
    if (WorkerOwnsBoard()) {
        return;
    }
    const std::int32_t column = PixelToCell(x);
    const std::int32_t row = PixelToCell(y);
    if (!IsOnBoard(column, row)) {
        return;
    }
    ToggleCell(board, column, row);
    PaintCell(column, row);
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
    TakeRulesFromSelectors();
    StepGeneration(board, board.rules);
    PaintChangedCells();
    CtrButton->setEnabled(true);
}

void TForm1::SetRunControlsEnabled(bool enabled) {
    NextButton->setEnabled(enabled);
    ClearButton->setEnabled(enabled);
    RandButton->setEnabled(enabled);
    MloadButton->setEnabled(enabled && memSaved);
    MsaveButton->setEnabled(enabled);
    MenuFile->SetEnabled(enabled);
    MenuMove->SetEnabled(enabled);
}

void TForm1::CtrButtonClick() {
    if (ctrBusy) {
        return;
    }
    ctrBusy = true;
    if (WorkerOwnsBoard()) {
        // Stop: the worker finishes its generation and hands the board back;
        // the controls that change or store the board wait for that.
        runThread->runRequest.store(false);
        CtrButton->SetCaption(kRunAgainCaption);
        for (TRadioGroup* group : ruleGroups) {
            group->setEnabled(true);
        }
    } else {
        for (std::size_t i = 0; i < ruleGroups.size(); ++i) {
            board.rules[i] = ruleGroups[i]->ItemIndex();
            ruleGroups[i]->setEnabled(false);
        }
        CtrButton->SetCaption(kStopCaption);
        SetRunControlsEnabled(false);
        // The worker is parked: its board is ours to fill until it is woken.
        runThread->board = board;
        boardLent = true;
        runThread->runRequest.store(true);
        DragAcceptFiles(false);
        runThread->Wake();
    }
    ctrBusy = false;
}

// Drops come back together with the controls, on the main thread, so that no
// drop can arrive while the window still counts the board as lent.
void TForm1::HandBackComplete() {
    boardLent = false;
    SetRunControlsEnabled(true);
    DragAcceptFiles(true);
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
    ClearBoard(board);
    PaintBlankBoard();
}

void TForm1::RandButtonClick() {
    if (WorkerOwnsBoard()) {
        return;
    }
    ScatterRandom(board, random, [this](std::int32_t x, std::int32_t y) { PaintCell(x, y); });
}

void TForm1::MsaveButtonClick() {
    if (WorkerOwnsBoard()) {
        return;
    }
    TakeRulesFromSelectors();
    memBoard = board;
    MloadButton->setEnabled(true);
    memSaved = true;
}

void TForm1::MloadButtonClick() {
    if (WorkerOwnsBoard() || !memSaved) {
        return;
    }
    board = memBoard;
    ShowBoardState();
}

void TForm1::MenuClick(TMenuItem* sender) {
    const bool boardFree = !WorkerOwnsBoard();
    if (sender == MenuSave) {
        if (boardFree && SaveDialog.Execute()) {
            TakeRulesFromSelectors();
            SaveBoardFile(ToPath(SaveDialog.FileName), board);
        }
    } else if (sender == MenuLoad) {
        if (boardFree && OpenDialog.Execute()) {
            LoadBoardFrom(ToPath(OpenDialog.FileName));
        }
    } else if (sender == MenuExit) {
        if (Application != nullptr) {
            Application->Terminate();
        } else {
            close();
        }
    } else if (sender == MenuUp || sender == MenuRight || sender == MenuDown || sender == MenuLeft) {
        if (boardFree) {
            const TShiftDirection direction = sender == MenuUp      ? TShiftDirection::Up
                                              : sender == MenuRight ? TShiftDirection::Right
                                              : sender == MenuDown  ? TShiftDirection::Down
                                                                    : TShiftDirection::Left;
            ShiftBoard(board, shiftGrid, direction);
            ShowBoardState();
        }
    } else if (sender == MenuAbout) {
        ShowMessage(kAboutText);
    }
}

// A drop carries full names; the first file is loaded and the rest ignored.
void TForm1::WMDropFiles(const QStringList& files) {
    if (WorkerOwnsBoard() || files.isEmpty()) {
        return;
    }
    LoadBoardFrom(ToPath(files.first()));
}

void TForm1::LoadBoardFrom(const std::filesystem::path& path) {
    if (!LoadBoardFile(path, loadBoard)) {
        ShowMessage(kNotABoardFile);
        return;
    }
    board = loadBoard;
    ShowBoardState();
}

int ProgramEntry(int argc, char** argv) {
    TApplication application(argc, argv);
    application.SetTitle(kAppTitle);
    std::unique_ptr<TForm1> form;
    application.CreateForm(form);
    const int result = application.Run();
    form.reset(); // destroys the window after the loop has ended
    return result;
}
