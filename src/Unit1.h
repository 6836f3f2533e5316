#pragma once

#include <array>
#include <filesystem>
#include <memory>

#include "engine/board_state.h"
#include "platform/button.h"
#include "platform/dialogs.h"
#include "platform/form.h"
#include "platform/image.h"
#include "platform/menus.h"
#include "platform/panel.h"
#include "platform/radio_group.h"
#include "platform/random.h"
#include "view/board_view.h"
#include "worker/run_thread.h"

// The main window: the board picture, the rule panel, the buttons and menus,
// and every command. It owns all of the program's state.
class TForm1 final : public TForm, public TRunWindow {
public:
    TForm1();
    ~TForm1() override;

    // Components of the layout, owned by the window.
    TImage* screen;
    TPanel* xZahyo;
    TPanel* yZahyo;
    TButton* CtrButton;
    TPanel* creN;
    TPanel* ruleP;
    TPanel* Panel1;
    TButton* NextButton;
    TPanel* sedaiP;
    TButton* ClearButton;
    TButton* MsaveButton;
    TButton* MloadButton;
    TButton* RandButton;
    TMainMenu MainMenu1;
    TMenuItem* MenuFile;
    TMenuItem* MenuSave;
    TMenuItem* MenuLoad;
    TMenuItem* N1;
    TMenuItem* MenuExit;
    TMenuItem* MenuMove;
    TMenuItem* MenuUp;
    TMenuItem* MenuRight;
    TMenuItem* MenuDown;
    TMenuItem* MenuLeft;
    TMenuItem* MenuAbout;
    TOpenDialog OpenDialog;
    TSaveDialog SaveDialog;

    // Event handlers.
    void FormCreate();
    void FormDestroy();
    void screenMouseDown(TMouseButton button, TShiftState shift, int x, int y);
    void screenMouseMove(TShiftState shift, int x, int y);
    void CtrButtonClick();
    void NextButtonClick();
    void ClearButtonClick();
    void RandButtonClick();
    void MsaveButtonClick();
    void MloadButtonClick();
    void MenuClick(TMenuItem* sender);

    // What the worker reaches: the live board, the view and the news of a
    // finished hand-back.
    TBoardState& Board() override { return board; }
    TBoardView& View() override { return *view; }
    void HandBackComplete() override;

    const std::array<TRadioGroup*, kRuleCount>& RuleGroups() const { return ruleGroups; }
    const TRunThread& RunThread() const { return *runThread; }
    // From the start of a run until the board is handed back and the window
    // has taken it, the worker owns the board.
    bool WorkerOwnsBoard() const;

protected:
    void WMDropFiles(const QStringList& files) override;

private:
    void BuildLayout();
    void BuildMenus();
    void BuildRuleSelectors();
    void TakeRulesFromSelectors();
    void LoadBoardFrom(const std::filesystem::path& path);
    void SetRunControlsEnabled(bool enabled);

    // The view's operations on the live board.
    void PaintBlankBoard();
    void PaintChangedCells();
    void ShowBoardState();
    void PaintCell(std::int32_t x, std::int32_t y);

    TBoardState memBoard{};
    TBoardState loadBoard{};
    TCellGrid shiftGrid{};
    bool memSaved = false;
    bool ctrBusy = false;
    std::unique_ptr<TBoardView> view; // holds gridBmp and workBmp
    std::array<TRadioGroup*, kRuleCount> ruleGroups{};
    std::unique_ptr<TRunThread> runThread;
    TBoardState board{};
    bool boardLent = false;
    TRandom random{0};
};

extern TForm1* Form1;

// The program: initialise, title, main window, message loop.
int ProgramEntry(int argc, char** argv);
