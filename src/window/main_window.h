// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <array>
#include <filesystem>
#include <memory>
#include <optional>
#include <vector>

#include "document/board_document.h"
#include "document/fate_watch.h"
#include "document/population_watch.h"
#include "engine/board_history.h"
#include "engine/board_state.h"
#include "engine/topology.h"
#include "platform/button.h"
#include "platform/dialogs.h"
#include "platform/form.h"
#include "platform/image.h"
#include "platform/menus.h"
#include "platform/panel.h"
#include "platform/radio_group.h"
#include "runtime/random.h"
#include "view/board_view.h"
#include "window/window_command.h"
#include "worker/auto_run.h"

// The main window: the board picture, the rule panel, the buttons and menus.
// The game itself is its document, which the window follows as one of its
// listeners; its commands are the rows of one table (window_commands*.cpp, a
// file for each menu), and auto-run is a session of its own.
class TGraphWindow;
class TObjectListForm;
class TRuleAtlasForm;

class TForm1 final : public TForm, private TAutoRunHost, private TBoardListener {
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
    TPanel* fateP;      // the fate of the board shown, once known
    TPanel* selectP;    // the selection's size while there is one
    TPanel* ruleTitleP; // the rule as B/S text and its name: "B3/S23 Life"
    TButton* ClearButton;
    TButton* MsaveButton;
    TButton* MloadButton;
    TButton* RandButton;
    TMainMenu MainMenu1;
    // The items of the window's first menus. Every later item is a row of the
    // command table, found by its id (Item).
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

    // Event handlers: each control's runs the command of its row, so it does
    // nothing while the row forbids it.
    void CtrButtonClick() { Click(CtrButton); }
    void NextButtonClick() { Click(NextButton); }
    void ClearButtonClick() { Click(ClearButton); }
    void RandButtonClick() { Click(RandButton); }
    void MsaveButtonClick() { Click(MsaveButton); }
    void MloadButtonClick() { Click(MloadButton); }
    void MenuClick(TMenuItem* sender) { Click(sender); }
    void screenMouseDown(TMouseButton button, TShiftState shift, int x, int y);
    void screenMouseMove(TShiftState shift, int x, int y);
    void screenMouseUp(TMouseButton button, TShiftState shift, int x, int y);

    // The menu item of the row named `id`; null for TCommandId::None.
    TMenuItem* Item(TCommandId id) const;

    // The live board: the worker's while it owns it.
    TBoardState& Board() { return document.LiveBoard(); }
    TBoardDocument& Document() { return document; }
    TBoardView& View() { return *view; }
    const std::array<TRadioGroup*, kRuleCount>& RuleGroups() const { return ruleGroups; }
    const TRunThread& RunThread() const { return autoRun->Thread(); }
    const TBoardHistory& History() const { return document.History(); }
    const TPopulationWatch& PopulationWatch() const { return populationWatch; }
    // The population graph once opened, else null.
    TGraphWindow* GraphWindow() const { return graphWindow; }
    // "物体一覧" once opened, else null.
    TObjectListForm* ObjectList() const { return objectList; }
    // From the start of a run until the board is handed back and the window
    // has taken it, the worker owns the board.
    bool WorkerOwnsBoard() const { return autoRun->OwnsBoard(); }

    // Opens a file as a drop does: a pattern (.rle, .cells) is imported, any
    // other file loaded as a board file. Shows why a file is refused.
    void OpenFile(const std::filesystem::path& path);

    // The rule browser's commands, each one step of the history: a whole rule
    // table, as the selectors set it; a board in place of the current one.
    void ApplyRules(const TRuleTable& rules, std::optional<TTopology> topology = std::nullopt) {
        autoRun->ApplyRules(rules, topology);
    }
    // A sample soup of the rule browser, on the topology of its census.
    void PlaceBoard(const TBoardState& board, TTopology topology);
    // The rule browser, made on first use with the atlas installed with the program.
    TRuleAtlasForm& RuleAtlas();

protected:
    void WMDropFiles(const QStringList& files) override;

private:
    // window_layout.cpp: the fixed layout.
    void BuildLayout();
    void BuildRuleSelectors();
    // window_commands.cpp: the table of commands, the menus made from it, and
    // each control enabled by its row. TCommandRows gives the rows of each
    // menu (window_commands_<menu>.cpp), which run the window's commands.
    friend struct TCommandRows;
    static const std::vector<TWindowCommand>& Commands();
    void BuildMenus();
    void RunCommand(const TWindowCommand& command);
    // Runs the command of the row that holds `control`.
    void Click(const void* control);
    bool Allowed(TWhen when) const;
    // Sets every control from the run and the document.
    void UpdateControls();

    void FormCreate();
    void FormDestroy();
    // A user's pick on the selector for `count` live neighbours.
    void RuleClicked(std::int32_t count, std::int32_t code);
    void ShowRules();
    // The fate text, set only when the fate known has changed.
    void ShowFate();

    // board_commands.cpp: what the buttons and menus do.
    void SaveClicked();
    void LoadClicked();
    void ExitClicked();
    void CopyToClipboard();
    void PasteFromClipboard();
    void ClearClicked();
    void CutClicked();
    void FillClicked();
    // A box command's refusal, said in a message.
    void Refused(TEditRefusal refusal);
    void OpenGraph();
    void OpenRuleAtlas();
    void OpenObjectList();
    void AboutClicked();

    // rule_commands.cpp: a rule typed, or drawn at random, as one step.
    void EnterRule();
    void RandomRule();
    void ShowRuleTitle();

    // The auto-run session's host.
    void PaintRunGeneration(TBoardState& shown, const std::atomic<bool>& stop) override;
    void RunStateChanged() override { UpdateControls(); }
    void RunHandedBack() override { UpdateNow(); }

    // The window as the document's listener: the view, the selectors and the
    // controls follow it.
    void CellEdited(std::int32_t x, std::int32_t y) override;
    void CellsEdited() override;
    void GenerationStepped() override;
    void BoardReplaced() override;
    void RulesChanged() override;
    void TopologyChanged() override { RulesChanged(); }
    void SelectionChanged() override;
    void CommandsChanged() override { UpdateControls(); }
    // The picture is painted already, by PaintRunGeneration.
    void RunGenerationShown(const TBoardState&) override { ShowFate(); }

    TBoardDocument document;
    TFateWatch fateWatch{document};
    TPopulationWatch populationWatch{document};
    std::unique_ptr<TAutoRun> autoRun;
    TGraphWindow* graphWindow = nullptr;   // a window of its own, made when first opened
    TObjectListForm* objectList = nullptr; // a dialog, made when first opened
    TFate shownFate{};
    TBoardState loadBoard{};
    std::unique_ptr<TBoardView> view; // holds gridBmp and workBmp
    std::array<TRadioGroup*, kRuleCount> ruleGroups{};
    TRandom random{0};
    TBoardState copyBoard{};
    TPasteMode pasteMode = TPasteMode::Or;
    // What a press with the button still held is doing.
    enum class TGesture { None, Stroke, ShiftPress, Select, Drag };
    TGesture gesture = TGesture::None;
    std::int32_t gestureX = 0; // the cell pressed
    std::int32_t gestureY = 0;
    TRandom fillSeeds{0}; // the seed the fill dialog proposes
    std::unique_ptr<TRuleAtlasForm> ruleAtlas;
    // The menu item each row of the command table made, null for a button.
    std::vector<TMenuItem*> commandItems;
};

extern TForm1* Form1;
