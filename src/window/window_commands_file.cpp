// SPDX-License-Identifier: GPL-3.0-or-later
// The ファイル menu.
#include <vector>

#include <QString>

#include "window/command_rows.h"
#include "window/main_window.h"
#include "window/window_command.h"

// Lists the rows of this menu, each tied through MenuSlot to a menu member of the window instead
// of an id. Saving and loading need a free board, as does the menu's own row. The exit row sets no
// condition itself, but it sits under that menu row.
std::vector<TWindowCommand> TCommandRows::File() {
    using enum TCommandKind;
    using enum TWhen;
    return {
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
    };
}
