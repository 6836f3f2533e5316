// SPDX-License-Identifier: GPL-3.0-or-later
// The main window's commands, one row each, in the order of the menus; the
// menus are made from the rows, each control is enabled by its row, and a
// row's item is found by its id.
#include <array>
#include <chrono>
#include <cstddef>

#include "engine/edits.h"
#include "graph/graph_window.h"
#include "object_list/object_list_form.h"
#include "window/main_window.h"
#include "window/window_texts.h"

namespace {

template <TMenuItem* TForm1::*member> TMenuItem*& MenuSlot(TForm1& window) { return window.*member; }
template <TButton* TForm1::*member> TButton* ButtonSlot(TForm1& window) { return window.*member; }

// The time from one generation to the next for each pace item, fastest first.
constexpr std::chrono::nanoseconds kSecond = std::chrono::seconds(1);
constexpr std::array<std::chrono::nanoseconds, 6> kPacePeriods = {
    std::chrono::nanoseconds(0), kSecond / 60, kSecond / 30, kSecond / 10, kSecond / 3, kSecond};

QKeySequence Ctrl(Qt::Key key) { return QKeySequence(Qt::CTRL | key); }

} // namespace

const std::vector<TWindowCommand>& TForm1::Commands() {
    using enum TCommandKind;
    using enum TWhen;
    static const std::vector<TWindowCommand> commands = {
        // Alt+R starts and stops a run whatever the caption's access key.
        {.kind = Button,
         .button = ButtonSlot<&TForm1::CtrButton>,
         .keys = {QKeySequence(Qt::ALT | Qt::Key_R)},
         .run = [](TForm1& w) { w.autoRun->StartOrStop(); }},
        {.kind = Button,
         .button = ButtonSlot<&TForm1::NextButton>,
         .when = BoardFree,
         .run =
             [](TForm1& w) {
                 const TWorkerHold hold = w.autoRun->Hold();
                 w.CtrButton->setEnabled(false);
                 w.document.Step();
                 w.CtrButton->setEnabled(true);
             }},
        {.kind = Button,
         .button = ButtonSlot<&TForm1::ClearButton>,
         .when = BoardFree,
         .run = [](TForm1& w) { w.ClearClicked(); }},
        {.kind = Button,
         .button = ButtonSlot<&TForm1::RandButton>,
         .when = BoardFree,
         .run = [](TForm1& w) { w.document.Scatter(w.random); }},
        {.kind = Button,
         .button = ButtonSlot<&TForm1::MsaveButton>,
         .when = BoardFree,
         .run = [](TForm1& w) { w.document.SaveSnapshot(); }},
        {.kind = Button,
         .button = ButtonSlot<&TForm1::MloadButton>,
         .when = SnapshotKept,
         .run = [](TForm1& w) { w.document.RestoreSnapshot(); }},

        {.kind = Submenu,
         .item = MenuSlot<&TForm1::MenuFile>,
         .caption = QStringLiteral("ファイル(&F)"),
         .when = BoardFree},
        {.kind = Command,
         .item = MenuSlot<&TForm1::MenuSave>,
         .caption = QStringLiteral("状況保存(&S)"),
         .when = BoardFree,
         .run = [](TForm1& w) { w.SaveClicked(); }},
        {.kind = Command,
         .item = MenuSlot<&TForm1::MenuLoad>,
         .caption = QStringLiteral("状況読込み(&L)"),
         .when = BoardFree,
         .run = [](TForm1& w) { w.LoadClicked(); }},
        {.kind = Separator, .item = MenuSlot<&TForm1::N1>},
        {.kind = Command,
         .item = MenuSlot<&TForm1::MenuExit>,
         .caption = QStringLiteral("終了(&X)"),
         .run = [](TForm1& w) { w.ExitClicked(); }},

        {.kind = Submenu, .id = TCommandId::Edit, .caption = QStringLiteral("編集(&E)")},
        {.kind = Command,
         .id = TCommandId::Undo,
         .caption = QStringLiteral("元に戻す(&U)"),
         .keys = {Ctrl(Qt::Key_Z)},
         .when = CanUndo,
         .run = [](TForm1& w) { w.document.Undo(); }},
        {.kind = Command,
         .id = TCommandId::Redo,
         .caption = QStringLiteral("やり直し(&R)"),
         .keys = {Ctrl(Qt::Key_Y), QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_Z)},
         .when = CanRedo,
         .run = [](TForm1& w) { w.document.Redo(); }},
        {.kind = Separator, .id = TCommandId::UndoSeparator},
        // Copies what is on screen, also during a run.
        {.kind = Command,
         .id = TCommandId::Copy,
         .caption = QStringLiteral("コピー(&C)"),
         .keys = {Ctrl(Qt::Key_C)},
         .run = [](TForm1& w) { w.CopyToClipboard(); }},
        {.kind = Command,
         .id = TCommandId::Paste,
         .caption = QStringLiteral("貼り付け(&P)"),
         .keys = {Ctrl(Qt::Key_V)},
         .when = BoardFree,
         .run = [](TForm1& w) { w.PasteFromClipboard(); }},
        // The box commands act on the selection, or on the whole board when
        // there is none.
        {.kind = Command,
         .id = TCommandId::Invert,
         .caption = QStringLiteral("反転(&I)"),
         .keys = {Ctrl(Qt::Key_I)},
         .when = BoardFree,
         .run = [](TForm1& w) { w.document.Invert(); }},
        {.kind = Separator},
        {.kind = Command,
         .id = TCommandId::Cut,
         .caption = QStringLiteral("切り取り(&T)"),
         .keys = {Ctrl(Qt::Key_X)},
         .when = BoardFree,
         .run = [](TForm1& w) { w.CutClicked(); }},
        {.kind = Command,
         .id = TCommandId::Delete,
         .caption = QStringLiteral("削除(&D)"),
         .keys = {QKeySequence(Qt::Key_Delete)},
         .when = BoardFree,
         .run = [](TForm1& w) { w.document.ClearTarget(); }},
        {.kind = Command,
         .id = TCommandId::DeleteOutside,
         .caption = QStringLiteral("外側を削除(&O)"),
         .keys = {QKeySequence(Qt::SHIFT | Qt::Key_Delete)},
         .when = HasSelection,
         .run = [](TForm1& w) { w.document.ClearOutsideSelection(); }},
        {.kind = Separator},
        {.kind = Command,
         .id = TCommandId::SelectAll,
         .caption = QStringLiteral("すべて選択(&A)"),
         .keys = {Ctrl(Qt::Key_A)},
         .when = BoardFree,
         .run = [](TForm1& w) { w.document.SelectAll(); }},
        {.kind = Command,
         .id = TCommandId::Deselect,
         .caption = QStringLiteral("選択解除(&N)"),
         .keys = {QKeySequence(Qt::Key_Escape)},
         .when = HasSelection,
         .run = [](TForm1& w) { w.document.Deselect(); }},
        {.kind = Separator},
        {.kind = Command,
         .id = TCommandId::RotateRight,
         .caption = QStringLiteral("右へ 90° 回転(&G)"),
         .keys = {Ctrl(Qt::Key_R)},
         .when = BoardFree,
         .run = [](TForm1& w) { w.Refused(w.document.Transform(TTransform::RotateRight)); }},
        {.kind = Command,
         .id = TCommandId::RotateLeft,
         .caption = QStringLiteral("左へ 90° 回転(&L)"),
         .keys = {Ctrl(Qt::Key_L)},
         .when = BoardFree,
         .run = [](TForm1& w) { w.Refused(w.document.Transform(TTransform::RotateLeft)); }},
        {.kind = Command,
         .id = TCommandId::FlipLeftRight,
         .caption = QStringLiteral("左右反転(&H)"),
         .keys = {Ctrl(Qt::Key_H)},
         .when = BoardFree,
         .run = [](TForm1& w) { w.Refused(w.document.Transform(TTransform::FlipLeftRight)); }},
        {.kind = Command,
         .id = TCommandId::FlipUpDown,
         .caption = QStringLiteral("上下反転(&V)"),
         .keys = {QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_H)},
         .when = BoardFree,
         .run = [](TForm1& w) { w.Refused(w.document.Transform(TTransform::FlipUpDown)); }},
        {.kind = Separator},
        {.kind = Command,
         .id = TCommandId::Fill,
         .caption = QStringLiteral("乱数で埋める(&F)..."),
         .keys = {Ctrl(Qt::Key_F)},
         .when = BoardFree,
         .run = [](TForm1& w) { w.FillClicked(); }},
        // The first radio item, adding the pattern's live cells, is checked at first.
        {.kind = Nested,
         .id = TCommandId::PasteMode,
         .caption = QStringLiteral("貼り付けモード(&M)"),
         .when = BoardFree},
        {.kind = Radio,
         .id = TCommandId::PasteOr,
         .caption = QStringLiteral("重ねる(&O)"),
         .keys = {Ctrl(Qt::Key_1)},
         .run = [](TForm1& w) { w.pasteMode = TPasteMode::Or; }},
        {.kind = Radio,
         .id = TCommandId::PasteOverwrite,
         .caption = QStringLiteral("上書き(&W)"),
         .keys = {Ctrl(Qt::Key_2)},
         .run = [](TForm1& w) { w.pasteMode = TPasteMode::Overwrite; }},
        {.kind = Radio,
         .id = TCommandId::PasteXor,
         .caption = QStringLiteral("排他的(&X)"),
         .keys = {Ctrl(Qt::Key_3)},
         .run = [](TForm1& w) { w.pasteMode = TPasteMode::Xor; }},
        {.kind = Radio,
         .id = TCommandId::PasteAnd,
         .caption = QStringLiteral("共通(&A)"),
         .keys = {Ctrl(Qt::Key_4)},
         .run = [](TForm1& w) { w.pasteMode = TPasteMode::And; }},

        {.kind = Submenu,
         .item = MenuSlot<&TForm1::MenuMove>,
         .caption = QStringLiteral("移動(&M)"),
         .when = BoardFree},
        {.kind = Command,
         .item = MenuSlot<&TForm1::MenuUp>,
         .caption = QStringLiteral("上(&U)"),
         .when = BoardFree,
         .run = [](TForm1& w) { w.Refused(w.document.Move(TShiftDirection::Up)); }},
        {.kind = Command,
         .item = MenuSlot<&TForm1::MenuRight>,
         .caption = QStringLiteral("右(&R)"),
         .when = BoardFree,
         .run = [](TForm1& w) { w.Refused(w.document.Move(TShiftDirection::Right)); }},
        {.kind = Command,
         .item = MenuSlot<&TForm1::MenuDown>,
         .caption = QStringLiteral("下(&D)"),
         .when = BoardFree,
         .run = [](TForm1& w) { w.Refused(w.document.Move(TShiftDirection::Down)); }},
        {.kind = Command,
         .item = MenuSlot<&TForm1::MenuLeft>,
         .caption = QStringLiteral("左(&L)"),
         .when = BoardFree,
         .run = [](TForm1& w) { w.Refused(w.document.Move(TShiftDirection::Left)); }},

        // The first radio item is checked at first; the default pace is the
        // fastest that paints every generation, checked once the menu is made.
        {.kind = Submenu, .id = TCommandId::Pace, .caption = QStringLiteral("速度(&V)")},
        {.kind = Radio,
         .id = TCommandId::PaceUnlimited,
         .caption = QStringLiteral("無制限(&9)"),
         .run = [](TForm1& w) { w.autoRun->SetPeriod(TRunThread::kUnlimited); }},
        {.kind = Radio,
         .id = TCommandId::PaceFastest,
         .caption = QStringLiteral("最高速(&0)"),
         .run = [](TForm1& w) { w.autoRun->SetPeriod(kPacePeriods[0]); }},
        {.kind = Radio,
         .id = TCommandId::Pace60,
         .caption = QStringLiteral("毎秒 60 世代(&1)"),
         .run = [](TForm1& w) { w.autoRun->SetPeriod(kPacePeriods[1]); }},
        {.kind = Radio,
         .id = TCommandId::Pace30,
         .caption = QStringLiteral("毎秒 30 世代(&2)"),
         .run = [](TForm1& w) { w.autoRun->SetPeriod(kPacePeriods[2]); }},
        {.kind = Radio,
         .id = TCommandId::Pace10,
         .caption = QStringLiteral("毎秒 10 世代(&3)"),
         .run = [](TForm1& w) { w.autoRun->SetPeriod(kPacePeriods[3]); }},
        {.kind = Radio,
         .id = TCommandId::Pace3,
         .caption = QStringLiteral("毎秒 3 世代(&4)"),
         .run = [](TForm1& w) { w.autoRun->SetPeriod(kPacePeriods[4]); }},
        {.kind = Radio,
         .id = TCommandId::Pace1,
         .caption = QStringLiteral("毎秒 1 世代(&5)"),
         .run = [](TForm1& w) { w.autoRun->SetPeriod(kPacePeriods[5]); }},

        {.kind = Submenu, .id = TCommandId::Analysis, .caption = QStringLiteral("解析(&I)")},
        {.kind = Check,
         .id = TCommandId::CycleStop,
         .caption = QStringLiteral("周期で停止(&S)"),
         .run = [](TForm1& w) { w.autoRun->SetCycleStop(w.Item(TCommandId::CycleStop)->Checked()); }},
        {.kind = Command,
         .id = TCommandId::Graph,
         .caption = QStringLiteral("生物数グラフ(&G)"),
         .run = [](TForm1& w) { w.OpenGraph(); }},
        {.kind = Command,
         .id = TCommandId::RuleAtlas,
         .caption = QStringLiteral("規則一覧(&B)"),
         .run = [](TForm1& w) { w.OpenRuleAtlas(); }},
        {.kind = Command,
         .id = TCommandId::ObjectList,
         .caption = QStringLiteral("物体一覧(&O)"),
         .run = [](TForm1& w) { w.OpenObjectList(); }},
        {.kind = Command,
         .id = TCommandId::EnterRule,
         .caption = QStringLiteral("規則を入力(&U)..."),
         .keys = {Ctrl(Qt::Key_U)},
         .when = BoardFree,
         .run = [](TForm1& w) { w.EnterRule(); }},
        {.kind = Command,
         .id = TCommandId::RandomRule,
         .caption = QStringLiteral("乱数規則(&R)"),
         .keys = {QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_R)},
         .when = BoardFree,
         .run = [](TForm1& w) { w.RandomRule(); }},
        // Checked as the document's topology is: ShowRules sets it.
        {.kind = Nested, .id = TCommandId::Topology, .caption = QStringLiteral("境界(&E)"), .when = BoardFree},
        {.kind = Radio,
         .id = TCommandId::Wall,
         .caption = QStringLiteral("壁(&W)"),
         .run = [](TForm1& w) { w.document.SetTopology(TTopology::Wall); }},
        {.kind = Radio,
         .id = TCommandId::Torus,
         .caption = QStringLiteral("トーラス(&T)"),
         .run = [](TForm1& w) { w.document.SetTopology(TTopology::Torus); }},

        {.kind = BarCommand,
         .item = MenuSlot<&TForm1::MenuAbout>,
         .caption = QStringLiteral("バージョン情報(&A)"),
         .run = [](TForm1& w) { w.AboutClicked(); }},
    };
    return commands;
}

void TForm1::BuildMenus() {
    TMenuItem* submenu = nullptr;
    TMenuItem* barSubmenu = nullptr;
    for (const TWindowCommand& command : Commands()) {
        TMenuItem* item = nullptr;
        switch (command.kind) {
        case TCommandKind::Button:
            command.button(*this)->OnClick = [this, &command] { RunCommand(command); };
            if (!command.keys.isEmpty()) command.button(*this)->SetKeys(command.keys);
            break;
        case TCommandKind::Submenu:
            item = submenu = barSubmenu = MainMenu1.AddSubmenu(command.caption);
            break;
        case TCommandKind::Nested:
            item = submenu = barSubmenu->AddSubmenu(command.caption);
            break;
        case TCommandKind::BarCommand:
            item = MainMenu1.AddCommand(command.caption);
            break;
        case TCommandKind::Radio:
            item = submenu->AddRadioItem(command.caption);
            break;
        case TCommandKind::Check:
            item = submenu->AddCheckItem(command.caption);
            break;
        case TCommandKind::Separator:
            item = submenu->Add(QStringLiteral("-"));
            break;
        case TCommandKind::Command:
            item = submenu->Add(command.caption);
            break;
        }
        commandItems.push_back(item);
        if (item == nullptr) continue;
        if (!command.keys.isEmpty()) item->SetShortCuts(command.keys);
        if (command.run != nullptr) item->OnClick = [this, &command](TMenuItem*) { RunCommand(command); };
        if (command.item != nullptr) command.item(*this) = item;
    }
    // The fastest pace that paints every generation is the default.
    Item(TCommandId::PaceFastest)->SetChecked(true);
}

void TForm1::RunCommand(const TWindowCommand& command) {
    if (command.run != nullptr && Allowed(command.when)) command.run(*this);
}

bool TForm1::Allowed(TWhen when) const {
    const bool boardFree = !WorkerOwnsBoard();
    switch (when) {
    case TWhen::Always:
        return true;
    case TWhen::BoardFree:
        return boardFree;
    case TWhen::SnapshotKept:
        return boardFree && document.HasSnapshot();
    case TWhen::CanUndo:
        return boardFree && document.History().CanUndo();
    case TWhen::CanRedo:
        return boardFree && document.History().CanRedo();
    case TWhen::HasSelection:
        return boardFree && document.Selection().has_value();
    }
    return false;
}

void TForm1::UpdateControls() {
    const bool runOn = autoRun->On();
    for (TRadioGroup* group : ruleGroups) group->setEnabled(!runOn);
    CtrButton->SetCaption(runOn ? kStopCaption : autoRun->Stopped() ? kRunAgainCaption : kRunCaption);
    const std::vector<TWindowCommand>& commands = Commands();
    for (std::size_t row = 0; row < commands.size(); ++row) {
        const TWindowCommand& command = commands[row];
        const bool allowed = Allowed(command.when);
        if (command.kind == TCommandKind::Button) {
            command.button(*this)->setEnabled(allowed);
        } else if (command.kind != TCommandKind::Separator) {
            commandItems[row]->SetEnabled(allowed);
        }
    }
    const bool boardFree = !WorkerOwnsBoard();
    DragAcceptFiles(boardFree);
    if (graphWindow != nullptr) graphWindow->SetBoardFree(boardFree);
    if (objectList != nullptr) objectList->SetBoardFree(boardFree);
}

// The handlers reached by name run their row's command, guard included.
void TForm1::Click(const void* control) {
    const std::vector<TWindowCommand>& commands = Commands();
    for (std::size_t row = 0; row < commands.size(); ++row) {
        const bool button = commands[row].kind == TCommandKind::Button;
        if ((button ? static_cast<const void*>(commands[row].button(*this)) : commandItems[row]) == control) {
            RunCommand(commands[row]);
            return;
        }
    }
}

TMenuItem* TForm1::Item(TCommandId id) const {
    if (id == TCommandId::None) return nullptr;
    const std::vector<TWindowCommand>& commands = Commands();
    for (std::size_t row = 0; row < commands.size(); ++row) {
        if (commands[row].id == id) return commandItems[row];
    }
    return nullptr;
}
