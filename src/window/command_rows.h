// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <vector>

#include <QKeySequence>
#include <Qt>

#include "platform/menus.h"
#include "window/main_window.h"
#include "window/window_command.h"

// The rows of the command table, a function for each menu, each in a file of
// its own (window_commands_<menu>.cpp). A friend of the window, whose commands
// the rows run; TForm1::Commands joins them in the order of the menus.
struct TCommandRows {
    static std::vector<TWindowCommand> Buttons();
    static std::vector<TWindowCommand> File();
    static std::vector<TWindowCommand> Edit();
    static std::vector<TWindowCommand> Move();
    static std::vector<TWindowCommand> Pace();
    static std::vector<TWindowCommand> Analysis();
    static std::vector<TWindowCommand> Help();
};

// The member a row of the window's first menus keeps its item in.
template <TMenuItem* TForm1::*member> TMenuItem*& MenuSlot(TForm1& window) { return window.*member; }

inline QKeySequence Ctrl(Qt::Key key) { return QKeySequence(Qt::CTRL | key); }
