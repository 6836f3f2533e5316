// SPDX-License-Identifier: GPL-3.0-or-later
// The main window's command table: the menus made from its rows, each control
// enabled by its row, and a row's item found by its id. The rows themselves,
// in the order of the menus, are in a file for each menu.
#include <cstddef>
#include <vector>

#include <QString>

#include "graph/graph_window.h"
#include "object_list/object_list_form.h"
#include "platform/button.h"
#include "platform/menus.h"
#include "platform/radio_group.h"
#include "window/command_rows.h"
#include "window/main_window.h"
#include "window/window_command.h"
#include "window/window_texts.h"
#include "worker/auto_run.h"

const std::vector<TWindowCommand>& TForm1::Commands() {
    static const std::vector<TWindowCommand> commands = [] {
        std::vector<TWindowCommand> rows;
        for (auto menu : {TCommandRows::Buttons, TCommandRows::File, TCommandRows::Edit, TCommandRows::Move,
                          TCommandRows::Pace, TCommandRows::Analysis, TCommandRows::Help}) {
            const std::vector<TWindowCommand> more = menu();
            rows.insert(rows.end(), more.begin(), more.end());
        }
        return rows;
    }();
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
