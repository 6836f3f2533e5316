// SPDX-License-Identifier: GPL-3.0-or-later
// The buttons of the fixed layout, which give their own captions.
#include <vector>

#include <QKeySequence>
#include <Qt>

#include "platform/button.h"
#include "window/command_rows.h"
#include "window/main_window.h"
#include "window/window_command.h"
#include "worker/auto_run.h"
#include "worker/worker_hold.h"

namespace {

// Ties the window's fixed buttons to their actions. ButtonSlot turns a member pointer, fixed at
// compile time, into a plain function that reads the button out of the window only when called, so
// the rows can be made before the buttons exist.
template <TButton* TForm1::*member> TButton* ButtonSlot(TForm1& window) { return window.*member; }

} // namespace

std::vector<TWindowCommand> TCommandRows::Buttons() {
    using enum TCommandKind;
    using enum TWhen;
    // The run button's row sets no condition, since the same button must also stop a run. Its
    // shortcut stays Alt+R while the caption is kStopCaption, whose own key is C.
    return {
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
                 // Named so that it lives to the end of the lambda: the worker is released only
                 // after the step is done and the run button is back on. An unnamed temporary
                 // would release it at once.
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
    };
}
