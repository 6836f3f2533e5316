// SPDX-License-Identifier: GPL-3.0-or-later
// The version box, a command on the menu bar itself.
#include <vector>

#include <QString>

#include "window/command_rows.h"
#include "window/main_window.h"
#include "window/window_command.h"

std::vector<TWindowCommand> TCommandRows::Help() {
    return {
        {.kind = TCommandKind::BarCommand,
         .item = MenuSlot<&TForm1::MenuAbout>,
         .caption = QStringLiteral("バージョン情報(&A)"),
         .run = [](TForm1& w) { w.AboutClicked(); }},
    };
}
