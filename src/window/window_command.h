// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <array>

#include <QKeySequence>
#include <QList>
#include <QString>

class TButton;
class TForm1;
class TMenuItem;

// When a command may run. Its control is enabled exactly then, and the
// command does nothing at any other time, however it is reached.
enum class TWhen {
    Always,
    BoardFree,    // not while the worker owns the board
    SnapshotKept, // the board is free and a snapshot exists
    CanUndo,      // the board is free and there is something to undo
    CanRedo,      // the board is free and there is something to redo
    HasSelection, // the board is free and a selection exists
};

// The name of a row whose item the window keeps no member for: the window's
// own code and the tests reach that item through TForm1::Item.
enum class TCommandId {
    None, // a button, an unnamed separator, or an item the window keeps a member for
    // 編集
    Edit,
    Undo,
    Redo,
    UndoSeparator, // the line under 元に戻す and やり直し
    Copy,
    Paste,
    Invert,
    Cut,
    Delete,
    DeleteOutside,
    SelectAll,
    Deselect,
    RotateRight,
    RotateLeft,
    FlipLeftRight,
    FlipUpDown,
    Fill,
    PasteMode,
    PasteOr,
    PasteOverwrite,
    PasteXor,
    PasteAnd,
    // 速度
    Pace,
    PaceUnlimited, // first of the paces: repaints once per display frame
    PaceFastest,
    Pace60,
    Pace30,
    Pace10,
    Pace3,
    Pace1,
    // 解析
    Analysis,
    CycleStop, // an auto-run stops at its first repeat
    Graph,     // opens the population graph
    RuleAtlas,
    ObjectList, // the objects of the board once its fate is known
    EnterRule,  // "規則を入力": a rule typed or picked by name
    RandomRule, // one of the 19,683 rules, drawn at random
    Topology,
    Wall,
    Torus,
};

// Radio items by what they choose, for code that has the value in hand.
// The paces after 無制限, fastest first: no wait, then 60, 30, 10, 3 and 1
// generations a second.
inline constexpr std::array<TCommandId, 6> kPaceIds = {TCommandId::PaceFastest, TCommandId::Pace60, TCommandId::Pace30,
                                                       TCommandId::Pace10,      TCommandId::Pace3,  TCommandId::Pace1};
// 重ねる, 上書き, 排他的, 共通: the order of TPasteMode.
inline constexpr std::array<TCommandId, 4> kPasteModeIds = {TCommandId::PasteOr, TCommandId::PasteOverwrite,
                                                            TCommandId::PasteXor, TCommandId::PasteAnd};
// 壁, トーラス: the order of TTopology.
inline constexpr std::array<TCommandId, 2> kTopologyIds = {TCommandId::Wall, TCommandId::Torus};

// What a row of the command table puts in the window.
enum class TCommandKind {
    Submenu,    // a menu on the menu bar; the rows after it are its items
    Nested,     // a submenu of the last menu; the rows after it are its items
    BarCommand, // a command on the menu bar itself
    Command,    // an item of the last submenu
    Radio,      // one of the last submenu's radio items
    Check,      // an item that a click checks and unchecks
    Separator,  // a line between items
    Button,     // a button of the fixed layout, which gives its caption
};

// One command of the main window: its control, caption and keys, when it is
// available, and what it does.
struct TWindowCommand {
    TCommandKind kind;
    TCommandId id = TCommandId::None;
    // Where the window keeps the menu item, if it keeps it.
    TMenuItem*& (*item)(TForm1&) = nullptr;
    TButton* (*button)(TForm1&) = nullptr;
    QString caption{};
    // The first is the one the menu shows.
    QList<QKeySequence> keys{};
    TWhen when = TWhen::Always;
    void (*run)(TForm1&) = nullptr;
};
