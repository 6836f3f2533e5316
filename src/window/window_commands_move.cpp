// SPDX-License-Identifier: GPL-3.0-or-later
// The 移動 menu: the selection one cell over, or the whole board without one.
#include <vector>

#include <QString>

#include "engine/edits.h"
#include "window/command_rows.h"
#include "window/main_window.h"
#include "window/window_command.h"

// Lists one row for each of four directions. They differ only in the TShiftDirection passed to the
// document's Move, and each hands the result straight to the window's Refused, so a new row should
// do the same to keep refusals handled in one place.
std::vector<TWindowCommand> TCommandRows::Move() {
    using enum TCommandKind;
    using enum TWhen;
    // Moves need BoardFree because the worker steps its own copy and writes it over the document's
    // board at the hand-back, which would wipe out a move made during the run.
    return {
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
    };
}
