// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <array>
#include <filesystem>
#include <memory>
#include <optional>

#include "document/board_document.h"
#include "document/fate_watch.h"
#include "document/population_watch.h"
#include "engine/repeat_finder.h"
#include "engine/board_history.h"
#include "engine/board_state.h"
#include "platform/button.h"
#include "platform/dialogs.h"
#include "platform/form.h"
#include "platform/image.h"
#include "platform/menus.h"
#include "platform/panel.h"
#include "platform/radio_group.h"
#include "runtime/random.h"
#include "storage/board_formats.h"
#include "view/board_view.h"
#include "worker/run_thread.h"

// The main window: the board picture, the rule panel, the buttons and menus,
// and every command. The game itself is its document; the window follows it
// as one of its listeners.
class TGraphWindow;
class TRuleAtlasForm;

class TForm1 final : public TForm, public TRunWindow, private TBoardListener {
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
    TPanel* fateP; // the fate of the board shown, once known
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
    TMenuItem* MenuEdit;
    TMenuItem* MenuUndo;
    TMenuItem* MenuRedo;
    TMenuItem* N2;
    TMenuItem* MenuCopy;
    TMenuItem* MenuPaste;
    TMenuItem* MenuMove;
    TMenuItem* MenuUp;
    TMenuItem* MenuRight;
    TMenuItem* MenuDown;
    TMenuItem* MenuLeft;
    TMenuItem* MenuPace;
    TMenuItem* MenuUnlimited; // first of the paces: repaints once per display frame
    // The paces, fastest first: no wait, then 60, 30, 10, 3 and 1 generations a second.
    std::array<TMenuItem*, 6> MenuPaces;
    TMenuItem* MenuAnalysis;
    TMenuItem* MenuCycleStop; // an auto-run stops at its first repeat
    TMenuItem* MenuGraph;     // opens the population graph
    TMenuItem* MenuRuleAtlas;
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

    // What the worker reaches: the live board, its repaint and the news of a
    // finished hand-back.
    TBoardState& Board() override { return document.LiveBoard(); }
    void ShowGeneration(TBoardState& shown, const std::atomic<bool>& stop) override;
    bool GenerationComputed(const TBoardState& board) override;
    void HandBackComplete() override;

    TBoardDocument& Document() { return document; }
    TBoardView& View() { return *view; }
    const std::array<TRadioGroup*, kRuleCount>& RuleGroups() const { return ruleGroups; }
    const TRunThread& RunThread() const { return *runThread; }
    const TBoardHistory& History() const { return document.History(); }
    const TPopulationWatch& PopulationWatch() const { return populationWatch; }
    // The population graph once opened, else null.
    TGraphWindow* GraphWindow() const { return graphWindow; }
    // From the start of a run until the board is handed back and the window
    // has taken it, the worker owns the board.
    bool WorkerOwnsBoard() const;

    // Opens a file as a drop does: a pattern (.rle, .cells) is imported, any
    // other file loaded as a board file. Shows why a file is refused.
    void OpenFile(const std::filesystem::path& path);

    // The rule browser's commands, each one step of the history: a whole rule
    // table, as the selectors set it; a board in place of the current one.
    void ApplyRules(const TRuleTable& rules);
    void PlaceBoard(const TBoardState& board);
    // The rule browser, made on first use with the atlas installed with the program.
    TRuleAtlasForm& RuleAtlas();

protected:
    void WMDropFiles(const QStringList& files) override;

private:
    // Auto-run as the window sees it: off; on; stopping, from the stop click
    // until the worker has handed the board back.
    enum class TRunPhase { Off, On, Stopping };

    void BuildLayout();
    void BuildMenus();
    void BuildRuleSelectors();
    // A user's pick on the selector for `count` live neighbours.
    void RuleClicked(std::int32_t count, std::int32_t code);
    void ShowRules();
    // Sets every control from the run phase and the document.
    void UpdateControls();

    // Undo or redo: `move` is the document's Undo or Redo.
    void MoveInHistory(bool (TBoardDocument::*move)());
    void CopyToClipboard();
    void PasteFromClipboard();
    void SetPace(std::size_t index);
    // The fate text, set only when the fate known has changed.
    void ShowFate();
    void OpenGraph();

    // The window as the document's listener: the view, the selectors and the
    // controls follow it.
    void CellEdited(std::int32_t x, std::int32_t y) override;
    void CellsEdited() override;
    void GenerationStepped() override;
    void BoardReplaced() override;
    void RulesChanged() override;
    void CommandsChanged() override;
    void RunGenerationShown(const TBoardState& shown) override;

    TBoardDocument document;
    TFateWatch fateWatch{document};
    TPopulationWatch populationWatch{document};
    TGraphWindow* graphWindow = nullptr; // a window of its own, made when first opened
    TFate shownFate{};
    // The worker's: the run's own first repeat, and its packed generation.
    TRepeatFinder runRepeats;
    TPackedBoard runPacked{};
    std::atomic<bool> cycleStop{false};
    TBoardState loadBoard{};
    bool ctrBusy = false;
    std::unique_ptr<TBoardView> view; // holds gridBmp and workBmp
    std::array<TRadioGroup*, kRuleCount> ruleGroups{};
    std::unique_ptr<TRunThread> runThread;
    TRunPhase runPhase = TRunPhase::Off;
    bool runStopped = false; // a run has been stopped: the button says so
    TRandom random{0};
    // The rule table of the run in progress, for copying what a run shows.
    TRuleTable runRules{};
    // Picks made on the selectors between a stop and the hand-back, while the
    // worker still reads the document's table; taken once the board is back.
    std::optional<TRuleTable> pendingRules;
    TBoardState copyBoard{};
    std::unique_ptr<TRuleAtlasForm> ruleAtlas;
};

extern TForm1* Form1;

// The program: initialise, title, main window, message loop.
int ProgramEntry(int argc, char** argv);
