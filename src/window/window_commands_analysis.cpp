// SPDX-License-Identifier: GPL-3.0-or-later
// The 解析 menu: the run's stop at a cycle, the windows that study the board,
// and the rule and topology beyond the selectors.
#include <vector>

#include <QKeySequence>
#include <QString>
#include <Qt>

#include "engine/topology.h"
#include "platform/menus.h"
#include "window/command_rows.h"
#include "window/main_window.h"
#include "window/window_command.h"
#include "worker/auto_run.h"

// Builds the rows that describe this menu as data: each gives a kind, an id and a caption, and the
// rows that act also carry a lambda taking the window, so the table itself refers to no window. No
// row names its parent, so the two radio rows stand directly after the Nested row. The cycle item
// passes its own tick to the auto-run, which stores it in an atomic that the worker reads after
// each generation. A tick made during a run therefore counts from the next generation, even if the
// repeat was found earlier.
std::vector<TWindowCommand> TCommandRows::Analysis() {
    using enum TCommandKind;
    using enum TWhen;
    // The rows that change the rule or the topology wait for BoardFree: in a run the worker reads
    // both from the document's live game at each generation.
    return {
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
    };
}
