// SPDX-License-Identifier: GPL-3.0-or-later
// The edit menu: undo and redo of every command that changes the board, copy
// and paste through the clipboard.
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <optional>
#include <sstream>

#include <QTest>

#include "command_fixture.h"
#include "engine/generation.h"
#include "modal.h"
#include "platform/clipboard.h"
#include "storage/board_file.h"
#include "temp_folder.h"

namespace {

namespace fs = std::filesystem;

using UndoTest = BoardWithHistory;
using PasteTest = BoardWithHistory;
using CopyTest = BoardWithHistory;

// No rule of its own: the tests here pick other rules, and a pattern's other
// rule is asked about (rule_commands_test.cpp).
const QString kGliderRle = QStringLiteral("x = 3, y = 3\nbo$2bo$3o!\n");

// Builds the board a paste should leave: a copy of `board` with the listed cells alive as well.
// Generation, rules and previous cells stay as copied, so a SameBoard against it also catches a
// command that touched one of those.
std::unique_ptr<TBoardState> With(const TBoardState& board, const std::vector<Cell>& alive) {
    auto result = CopyOf(board);
    for (const auto& [x, y] : alive) {
        // Coordinates off the board are dropped here, before CellIndex turns them into an index.
        if (IsOnBoard(x, y)) {
            result->cells[CellIndex(x, y)] = cellAlive;
        }
    }
    // Counted afresh rather than raised by the size of `alive`, since a listed cell may have been
    // alive already or lie off the board.
    result->population = LiveCells(result->cells);
    return result;
}

// Reads in binary, so the text can be compared byte for byte with what was written. A file that
// cannot be opened gives an empty string, not an error.
std::string ReadAll(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

// One row of the undo test. The loop runs `prepare`, copies the board, then runs `command`; steps
// that `prepare` records are therefore not counted against the command.
struct UndoCase {
    const char* name;
    std::function<void()> prepare; // before the board of "before" is taken
    std::function<void()> command;
    bool takesRules; // the selectors' rules are the board's before the command
};

// Each command once, on a board with a history and a rule just picked.
// The glider of kGliderRle is Glider(0, 0).
TEST_F(UndoTest, EveryCommandIsOneStepThatUndoAndRedoTakeBackWhole) {
    // Lives as long as the test, because the lambdas below write files into it and read them back
    // only when the loop calls them.
    TempFolder folder("zoltemia-commands");
    const auto nothing = [] {};
    // The rows run in this order on one board, each starting from what the row before left after
    // its redo. Cells are 5 pixels apart with a grid line first, so pixel 152 = 5 * 30 + 2 lies
    // inside cell 30.
    const UndoCase cases[] = {
        {"cell click", nothing, [&] { ClickPixel(152, 152); }, false},
        {"step", nothing, [&] { form->NextButton->click(); }, true},
        {"clear", nothing,
         [&] {
             // The answer is queued before the click, because the click does not return until the
             // modal dialog has been closed.
             AnswerInTurn({[](QWidget* d) { ClickButton(d, QStringLiteral("OK")); }});
             form->ClearButton->click();
         },
         false},
        {"scatter", nothing, [&] { form->RandButton->click(); }, false},
        {"shift", nothing, [&] { form->MenuDown->Click(); }, false},
        {"restore",
         [&] {
             // Stores the board and then changes cell (80, 80), 402 being 5 * 80 + 2. Without that
             // second click the restore would find the board as it is and record no step.
             form->MsaveButton->click();
             ClickPixel(402, 402);
         },
         [&] { form->MloadButton->click(); }, false},
        {"load",
         [&] {
             // The stored board has its own generation, previous cells and rules, so a load, undo
             // or redo that forgets one of these fields shows up in the comparison.
             auto stored = EmptyBoard();
             stored->cells[CellIndex(3, 4)] = cellAlive;
             stored->prevCells[CellIndex(5, 6)] = cellAlive;
             stored->generation = 77;
             stored->population = 1;
             // Indexed by the number of live neighbours: birth at 3, keep at every other count.
             // The pattern in the import row writes the same table as B3/S012345678.
             stored->rules = {ruleKeep, ruleKeep, ruleKeep, ruleBirth, ruleKeep,
                              ruleKeep, ruleKeep, ruleKeep, ruleKeep};
             WriteBoardFile(folder / "stored.lfd", *stored);
         },
         [&] {
             AnswerInTurn({ChooseFileAction(QPath(folder / "stored.lfd"))});
             form->MenuLoad->Click();
         },
         false},
        {"import", [&] { std::ofstream(folder / "glider.rle") << "x = 3, y = 3, rule = B3/S012345678\nbo$2bo$3o!\n"; },
         [&] { DropUrls(form.get(), {QUrl::fromLocalFile(QPath(folder / "glider.rle"))}); }, false},
        {"paste",
         [&] {
             // Clipboard and pointer are set up in `prepare`, so that the command is the paste
             // alone. The pointer is on cell (70, 80), where the pattern's top-left corner goes.
             SetClipboardText(kGliderRle);
             MovePointer(QPoint(5 * 70 + 2, 5 * 80 + 2));
         },
         [&] { form->Item(TCommandId::Paste)->Click(); }, false},
        {"paste with the pattern's rule",
         [&] {
             // This rule differs from the board's, so the paste asks whether to take it. Answering
             // yes changes cells and rules together, which must still be a single step.
             SetClipboardText(QStringLiteral("x = 3, y = 3, rule = B3678/S34678\nbo$2bo$3o!\n"));
             MovePointer(QPoint(5 * 20 + 2, 5 * 80 + 2));
         },
         [&] {
             AnswerInTurn({[](QWidget* d) { ClickButton(d, QStringLiteral("はい(&Y)")); }});
             form->Item(TCommandId::Paste)->Click();
         },
         false},
        {"whole run", nothing, [&] { RunFor(3); }, true},
    };
    for (const UndoCase& c : cases) {
        SCOPED_TRACE(c.name);
        c.prepare();
        // Read before the command, which may move the selectors.
        const Selection selection = Selected();
        auto before = CopyOf(Board());
        if (c.takesRules) {
            // For these commands the record holds the rules chosen on the selectors, so undo is
            // expected to bring back those.
            before->rules = RulesOf(selection);
        }
        // Counted after `prepare`, whose own clicks may have added steps.
        const std::size_t steps = form->History().UndoCount();

        c.command();
        // The board may be read only while no worker owns it; a run that had not handed it back
        // would make every comparison below meaningless.
        ASSERT_FALSE(form->WorkerOwnsBoard());
        const auto after = CopyOf(Board());
        // Guards the rest of the loop: if the command did nothing, undo and redo could do nothing
        // too and still pass.
        ASSERT_FALSE(SameBoard(*after, *before)) << "the command changed nothing";
        // Holds for the run of three generations as well: the whole run is one step, not three.
        EXPECT_EQ(form->History().UndoCount(), steps + 1);
        EXPECT_FALSE(form->Item(TCommandId::Redo)->Available());

        form->Item(TCommandId::Undo)->Click();
        EXPECT_TRUE(SameBoard(Board(), *before));
        EXPECT_TRUE(ShowsBoard(*before));
        EXPECT_EQ(RulesOf(Selected()), before->rules) << "the selectors show the rules of the record";
        EXPECT_EQ(GenerationText(), QStringLiteral("世代 %1").arg(before->generation));
        // Counted from the cells, so the label is checked against the board itself and not against
        // the stored population.
        EXPECT_EQ(PopulationText(), QStringLiteral("生物数 %1").arg(LiveCells(before->cells)));
        EXPECT_TRUE(form->Item(TCommandId::Redo)->Available());

        form->Item(TCommandId::Redo)->Click();
        EXPECT_TRUE(SameBoard(Board(), *after));
        EXPECT_TRUE(ShowsBoard(*after));
        EXPECT_EQ(RulesOf(Selected()), after->rules);
        EXPECT_EQ(GenerationText(), QStringLiteral("世代 %1").arg(after->generation));
        EXPECT_FALSE(form->Item(TCommandId::Redo)->Available());
        // Undo took one step off and redo put it back, so the count is again one above the start.
        EXPECT_EQ(form->History().UndoCount(), steps + 1);
        Select(0, ruleBirth); // a rule picked again, for the next command
    }
}

// Undoing a step brings back the cells before it under the rules chosen for
// it, and a step after that steps those cells again.
TEST_F(UndoTest, UndoneStepKeepsTheRulesChosenForIt) {
    // Count 3 now only keeps a cell and count 2 gives birth, so a step under these rules differs
    // from one under the rules the fixture picked.
    Select(3, ruleKeep);
    Select(2, ruleBirth);
    const Selection chosen = Selected();
    const auto cells = CopyOf(Board());
    form->NextButton->click();
    form->Item(TCommandId::Undo)->Click();
    // Only the cells are compared here; the rules are checked through the selectors on the next
    // line.
    EXPECT_TRUE(SameCells(Board().cells, cells->cells));
    EXPECT_EQ(Selected(), chosen);
    form->Item(TCommandId::Redo)->Click();
    // The expected board is worked out from the copied cells and the chosen rules, not from what
    // the form showed after its first step.
    EXPECT_TRUE(SameBoard(Board(), *Advanced(*cells, RulesOf(chosen), 1)));
}

TEST_F(UndoTest, HundredStepsAtMostAndANewChangeClearsRedo) {
    // 105 clicks on cells of their own: the first five steps fall off.
    std::vector<std::unique_ptr<TBoardState>> boards;
    // boards[i] is the board after i clicks, so index 0 is the one before the first.
    boards.push_back(CopyOf(Board()));
    for (int i = 0; i < 105; ++i) {
        // Column i % 90 and row 70 + i / 90 give each click its own cell: i = 89 is (89, 70), i =
        // 90 is (0, 71) and the last, i = 104, is (14, 71). No click lands on the cell of an
        // earlier one.
        ClickPixel(5 * (i % 90) + 2, 5 * (70 + i / 90) + 2);
        boards.push_back(CopyOf(Board()));
    }
    EXPECT_EQ(form->History().UndoCount(), 100U);
    for (int i = 0; i < 100; ++i) {
        ASSERT_TRUE(form->Item(TCommandId::Undo)->Available()) << "after " << i << " undos";
        form->Item(TCommandId::Undo)->Click();
    }
    EXPECT_FALSE(form->Item(TCommandId::Undo)->Available());
    // 105 clicks less the 100 steps kept leave boards[5] as the oldest board that undo can reach.
    EXPECT_TRUE(SameBoard(Board(), *boards[5]));
    EXPECT_TRUE(ShowsBoard(*boards[5]));
    EXPECT_EQ(form->History().RedoCount(), 100U);

    // Redo a little, then a new change: nothing is left to redo.
    form->Item(TCommandId::Redo)->Click();
    form->Item(TCommandId::Redo)->Click();
    // Two redos from boards[5] lead to boards[7].
    EXPECT_TRUE(SameBoard(Board(), *boards[7]));
    // Cell (95, 95) is none of those clicked above, so this is a new change and not a repeat of
    // the one waiting to be redone.
    ClickPixel(5 * 95 + 2, 5 * 95 + 2);
    EXPECT_FALSE(form->Item(TCommandId::Redo)->Available());
    EXPECT_EQ(form->History().RedoCount(), 0U);
    form->Item(TCommandId::Undo)->Click();
    EXPECT_TRUE(SameBoard(Board(), *boards[7]));
}

// What changes nothing is no step: the history stays, redo included.
TEST_F(UndoTest, CommandsThatChangeNothingRecordNothing) {
    TempFolder folder("zoltemia-commands");
    // Ten bytes are too few for a board file, and the pattern below is 120 cells wide on a board
    // of 96, so both are refused.
    WriteBytes(folder / "short.lfd", 10, '\1');
    std::ofstream(folder / "wide.rle") << "x = 120, y = 40\no!\n";
    form->NextButton->click();
    form->Item(TCommandId::Undo)->Click(); // something to redo
    // Taken after the undo, so the commands below start with one step to redo and must leave both
    // sides of the history alone.
    const std::size_t undo = form->History().UndoCount();
    const auto before = CopyOf(Board());
    const auto box = [](QWidget* d) { ClickButton(d, QStringLiteral("OK")); };

    const std::pair<const char*, std::function<void()>> commands[] = {
        {"cancelled clear",
         [&] {
             AnswerInTurn({[](QWidget* d) { ClickButton(d, QStringLiteral("キャンセル")); }});
             form->ClearButton->click();
         }},
        {"refused board file",
         [&] {
             AnswerInTurn({box});
             DropUrls(form.get(), {QUrl::fromLocalFile(QPath(folder / "short.lfd"))});
         }},
        {"refused pattern",
         [&] {
             AnswerInTurn({box});
             DropUrls(form.get(), {QUrl::fromLocalFile(QPath(folder / "wide.rle"))});
         }},
        {"failed paste",
         [&] {
             SetClipboardText(QStringLiteral("hello"));
             AnswerInTurn({box});
             form->Item(TCommandId::Paste)->Click();
         }},
        {"restore of the board as it is",
         [&] {
             // Storing and restoring with no edit between them gives back an equal board, which
             // must not count as a change.
             form->MsaveButton->click();
             form->MloadButton->click();
         }},
    };
    for (const auto& [name, command] : commands) {
        SCOPED_TRACE(name);
        command();
        EXPECT_EQ(form->History().UndoCount(), undo);
        // Any recorded step would clear the redo side, so this also catches one that the undo
        // count alone might hide.
        EXPECT_TRUE(form->Item(TCommandId::Redo)->Available());
    }
    EXPECT_TRUE(SameCells(Board().cells, before->cells));
}

// The shortcuts reach the items from the window, as a user types them.
TEST_F(UndoTest, ShortcutsUndoRedoCopyAndPaste) {
    ShowWindow();
    form->activateWindow();
    // Shortcuts are delivered to the active window, so keys sent before it is active could be
    // lost.
    ASSERT_TRUE(QTest::qWaitForWindowActive(form.get()));
    const auto before = CopyOf(Board());
    SetClipboardText(kGliderRle);
    MovePointer(QPoint(5 * 30 + 2, 5 * 40 + 2));
    QTest::keyClick(form.get(), Qt::Key_V, Qt::ControlModifier);
    // Built from the copy taken before the key press, with the glider's corner on cell (30, 40)
    // under the pointer.
    const auto pasted = With(*before, Glider(30, 40));
    EXPECT_TRUE(SameBoard(Board(), *pasted));

    QTest::keyClick(form.get(), Qt::Key_Z, Qt::ControlModifier);
    EXPECT_TRUE(SameBoard(Board(), *before));
    QTest::keyClick(form.get(), Qt::Key_Y, Qt::ControlModifier);
    EXPECT_TRUE(SameBoard(Board(), *pasted));
    QTest::keyClick(form.get(), Qt::Key_Z, Qt::ControlModifier);
    // Ctrl+Shift+Z is a second shortcut for redo, tried after another undo so that it has
    // something to bring back.
    QTest::keyClick(form.get(), Qt::Key_Z, Qt::ControlModifier | Qt::ShiftModifier);
    EXPECT_TRUE(SameBoard(Board(), *pasted));

    // The clipboard still holds the glider that was pasted; emptied, it can get its text only from
    // Ctrl+C.
    SetClipboardText(QString());
    QTest::keyClick(form.get(), Qt::Key_C, Qt::ControlModifier);
    EXPECT_TRUE(ClipboardText().startsWith(QStringLiteral("#CXRLE Pos=")));
}

// ------------------------------------------------------------------ paste

struct PasteCase {
    const char* name;
    QString text;
    std::optional<QPoint> pointer; // pixel on the picture; none: off the window
    std::vector<Cell> expected;    // the cells pasted alive
};

TEST_F(PasteTest, LiveCellsLandAtThePointerOrCentredAndNothingElseChanges) {
    ShowWindow();
    const PasteCase cases[] = {
        {"RLE at the pointer", kGliderRle, QPoint(5 * 10 + 3, 5 * 20 + 1), Glider(10, 20)},
        {"on a grid line, the cell right and below", kGliderRle, QPoint(5 * 11, 5 * 21), Glider(11, 21)},
        {"plaintext at the pointer",
         QStringLiteral("!Name: blinker\r\nOOO\r\n"),
         QPoint(0, 0),
         {{0, 0}, {1, 0}, {2, 0}}},
        // The pattern's own position and generation are ignored; its rule,
        // the board's own (B03/S023) in other words, asks nothing
        // (rule_commands_test.cpp has the other rules).
        {"own position and generation ignored, the board's rule asks nothing",
         QStringLiteral("#CXRLE Pos=5,5 Gen=99\nx = 3, y = 3, rule = 023/03\nbo$2bo$3o!\n"),
         QPoint(5 * 60 + 2, 5 * 30 + 2), Glider(60, 30)},
        {"pointer on pixel 480: centred", kGliderRle, QPoint(480, 100), Glider(46, 46)},
        {"pointer off the board: centred, not at its #CXRLE Pos",
         QStringLiteral("#CXRLE Pos=0,0\nx = 4, y = 1\n4o!\n"),
         std::nullopt,
         {{46, 47}, {47, 47}, {48, 47}, {49, 47}}},
    };
    for (const PasteCase& c : cases) {
        SCOPED_TRACE(c.name);
        // Earlier pastes stay on the board, so each row is measured against the board it found.
        const auto before = CopyOf(Board());
        const Selection selection = Selected();
        SetClipboardText(c.text);
        // A row without a pointer puts it left of the window, at a negative x.
        MovePointer(c.pointer.value_or(QPoint(-200, 300)));
        EXPECT_TRUE(OpensNoDialog([&] { form->Item(TCommandId::Paste)->Click(); }));
        const auto expected = With(*before, c.expected);
        EXPECT_TRUE(SameBoard(Board(), *expected));
        EXPECT_TRUE(ShowsBoard(*expected));
        EXPECT_EQ(PopulationText(), QStringLiteral("生物数 %1").arg(expected->population));
        EXPECT_EQ(GenerationText(), QStringLiteral("世代 %1").arg(before->generation));
        EXPECT_EQ(Selected(), selection) << "the rules picked stay";
    }
}

// One paste across an edge. An empty `message` also means that no dialog may open.
struct EdgePaste {
    const char* name;
    TTopology topology;
    QString text;
    Cell at;                    // the cell under the pointer
    std::vector<Cell> expected; // the cells pasted alive
    QString message;            // empty: none
};

// Across the board's edge the torus brings every cell in at the opposite
// edges; the walls leave out what falls off them and say how many live cells.
TEST_F(PasteTest, AcrossTheEdgeTheTorusWrapsAndTheWallsSayWhatFellOff) {
    ShowWindow();
    const QString line = QStringLiteral("x = 10, y = 1\n10o!\n");
    // From (94, 94) the glider's cells are (95, 94), (96, 95), (94, 96), (95, 96) and (96, 96).
    // Walls keep the first and lose four; the torus turns each 96 into 0. The line from column 90
    // reaches 99, so six cells fit and four fall off or wrap to columns 0 to 3.
    const EdgePaste cases[] = {
        {"glider off the bottom-right corner",
         TTopology::Wall,
         kGliderRle,
         {94, 94},
         {{95, 94}},
         QStringLiteral("パターンの生きたセルのうち 4 個は盤の外へはみ出したため、貼り付けられませんでした。")},
        {"glider round the corner",
         TTopology::Torus,
         kGliderRle,
         {94, 94},
         {{95, 94}, {0, 95}, {94, 0}, {95, 0}, {0, 0}},
         QString()},
        {"line off the right edge",
         TTopology::Wall,
         line,
         {90, 5},
         {{90, 5}, {91, 5}, {92, 5}, {93, 5}, {94, 5}, {95, 5}},
         QStringLiteral("パターンの生きたセルのうち 4 個は盤の外へはみ出したため、貼り付けられませんでした。")},
        {"line round the right edge",
         TTopology::Torus,
         line,
         {90, 5},
         {{90, 5}, {91, 5}, {92, 5}, {93, 5}, {94, 5}, {95, 5}, {0, 5}, {1, 5}, {2, 5}, {3, 5}},
         QString()},
    };
    for (const EdgePaste& c : cases) {
        SCOPED_TRACE(c.name);
        // Set before the copy and the count, so that the paste is the only change between them and
        // the checks.
        form->Document().SetTopology(c.topology);
        const auto before = CopyOf(Board());
        const std::size_t steps = form->History().UndoCount();
        SetClipboardText(c.text);
        MovePointer(QPoint(5 * c.at.first + 2, 5 * c.at.second + 2));
        if (c.message.isEmpty()) {
            EXPECT_TRUE(OpensNoDialog([&] { form->Item(TCommandId::Paste)->Click(); }));
        } else {
            SeenBox seen;
            AnswerInTurn({RecordAndClick(seen, QStringLiteral("OK"))});
            form->Item(TCommandId::Paste)->Click();
            // Confirms that a box did appear; otherwise `seen` would still be in its initial
            // state.
            ASSERT_TRUE(TakeModalSeen());
            EXPECT_EQ(seen.text, c.message);
        }
        const auto expected = With(*before, c.expected);
        EXPECT_TRUE(SameBoard(Board(), *expected));
        EXPECT_TRUE(ShowsBoard(*expected));
        EXPECT_EQ(form->Document().Topology(), c.topology);
        EXPECT_EQ(form->History().UndoCount(), steps + 1);
        // Takes the paste back, so that the next row does not find these cells already alive.
        form->Item(TCommandId::Undo)->Click();
        EXPECT_TRUE(SameBoard(Board(), *before));
    }
}

struct RefusedPaste {
    const char* name;
    QString text;
    QString message;
};

TEST_F(PasteTest, TextThatIsNoPatternShowsWhyAndChangesNothing) {
    // Positions in the messages count from 1: in "bo$hello!" the h is the fourth character of the
    // second line. The last row is well formed but has no live cell, and is refused all the same.
    const RefusedPaste cases[] = {
        {"empty clipboard", QString(), QStringLiteral("パターンがありません。ヘッダも行もセルも見つかりません。")},
        {"too wide", QStringLiteral("x = 120, y = 40\no!\n"),
         QStringLiteral("パターンが大きすぎます (120 × 40)。盤面は 96 × 96 です。")},
        {"prose", QStringLiteral("x = 3, y = 3\nbo$hello!\n"),
         QStringLiteral(
             "2 行目 4 文字目: 思いがけない文字 「h」 があります。RLE は b、o、$ とその数で書き、「!」で終わります。")},
        {"plaintext with a stray letter", QStringLiteral(".O.\n.X.\n"),
         QStringLiteral("2 行目 2 文字目: 思いがけない文字 「X」 があります。"
                        "プレーンテキストの行は、死んだセルを「.」、生きたセルを「O」か「*」で書きます。")},
        {"a pattern without a live cell", QStringLiteral("x = 3, y = 3\n!\n"),
         QStringLiteral("パターンに生きたセルがありません。")},
    };
    for (const RefusedPaste& c : cases) {
        SCOPED_TRACE(c.name);
        const auto before = CopyOf(Board());
        const Selection selection = Selected();
        SetClipboardText(c.text);
        SeenBox seen;
        AnswerInTurn({RecordAndClick(seen, QStringLiteral("OK"))});
        form->Item(TCommandId::Paste)->Click();
        ASSERT_TRUE(TakeModalSeen());
        EXPECT_EQ(seen.title, kAppTitle);
        EXPECT_EQ(seen.text, c.message);
        EXPECT_EQ(seen.icon, QMessageBox::NoIcon);
        // A refusal must leave everything as it was: board, picture and selectors.
        EXPECT_TRUE(SameBoard(Board(), *before));
        EXPECT_TRUE(ShowsBoard(*before));
        EXPECT_EQ(Selected(), selection);
    }
}

// ------------------------------------------------------------- selectors

using RuleSelectorTest = WindowTest;

// A pick on a selector is the board's rule at once, as a step of its own: copy
// writes it, undoing a later edit keeps it, undoing the pick puts it back.
TEST_F(RuleSelectorTest, APickIsTheRuleAtOnceAndAStepOfItsOwn) {
    DrawCells(Glider(10, 10));
    // Copied before the pick, so it still has the default rules that the second undo must restore.
    const auto drawn = CopyOf(Board());
    const std::size_t steps = form->History().UndoCount();
    Select(6, ruleBirth);
    EXPECT_EQ(Board().rules[6], ruleBirth);
    EXPECT_EQ(form->History().UndoCount(), steps + 1);
    // Picking the current item again changes no rule and so adds no step.
    Select(6, ruleBirth); // the item picked already
    EXPECT_EQ(form->History().UndoCount(), steps + 1);

    SetClipboardText(QString());
    form->Item(TCommandId::Copy)->Click();
    // Birth at count 6 both bears and keeps a cell, so 6 joins both halves of the default B3/S23,
    // giving B36/S236. P96,96 is the bounded plane of the board's size.
    EXPECT_TRUE(ClipboardText().contains(QStringLiteral(", rule = B36/S236:P96,96\n")))
        << ClipboardText().toStdString();

    // An edit made after the pick, so that the first undo below takes back only this cell and the
    // second one the pick.
    ClickPixel(5 * 80 + 2, 5 * 80 + 2);
    form->Item(TCommandId::Undo)->Click();
    EXPECT_EQ(Board().cells[CellIndex(80, 80)], cellDead);
    EXPECT_EQ(Selected()[6], ruleBirth) << "undoing a later click keeps the pick";
    EXPECT_EQ(Board().rules[6], ruleBirth);

    form->Item(TCommandId::Undo)->Click();
    EXPECT_TRUE(SameBoard(Board(), *drawn));
    EXPECT_EQ(RulesOf(Selected()), kDefaultRules);
    form->Item(TCommandId::Redo)->Click();
    EXPECT_EQ(Selected()[6], ruleBirth);
    EXPECT_EQ(Board().rules[6], ruleBirth);
    // The later click is still waiting to be redone. Had setting the selectors from the record
    // counted as a pick, it would have been a new change and cleared it.
    EXPECT_TRUE(form->Item(TCommandId::Redo)->Available()) << "showing the rules picked nothing";
}

// Between a stop and the hand-back the worker still reads the rules: a pick
// made then waits for the board to come back and is then a step of its own.
TEST_F(RuleSelectorTest, APickWhileTheRunStopsIsTakenAfterTheHandBack) {
    DrawCells(RPentomino(50, 50));
    const auto before = CopyOf(Board());
    form->CtrButton->click();
    ASSERT_TRUE(WaitForShownGeneration(3));
    form->CtrButton->click();
    // Makes sure the test is inside the interval it is about: the stop is asked for, but the
    // worker has not yet given the board back.
    ASSERT_TRUE(form->WorkerOwnsBoard());
    // All nine selectors already accept a pick at this point, although the board cannot take it
    // yet.
    ASSERT_EQ(States().selectorsEnabled, 9);
    Select(6, ruleBirth);
    ASSERT_TRUE(WaitForHandBack());
    EXPECT_EQ(Selected()[6], ruleBirth);
    EXPECT_EQ(Board().rules[6], ruleBirth);
    // Copied after the waiting pick was applied, so it has the run's cells with the new rule; this
    // is why only its cells are compared after the undo.
    const auto ran = CopyOf(Board());

    form->Item(TCommandId::Undo)->Click();
    EXPECT_TRUE(SameCells(Board().cells, ran->cells)) << "the pick is undone first, the run after";
    EXPECT_EQ(RulesOf(Selected()), kDefaultRules);
    EXPECT_EQ(Board().rules, kDefaultRules);
    form->Item(TCommandId::Undo)->Click();
    // The run was recorded before the pick, so the second undo goes back over all its generations
    // at once.
    EXPECT_TRUE(SameBoard(Board(), *before));
}

// ------------------------------------------------------------------- copy

// Copy gives exactly what zoltemia-cli writes for the same board.
TEST_F(CopyTest, CopyIsTheRleThatTheCommandLineToolWrites) {
    TempFolder folder("zoltemia-commands");
    Select(5, ruleKeep);
    form->NextButton->click(); // the rule table now holds the selection
    // Live cells in two opposite corners stretch the pattern over the full width and height of the
    // board.
    DrawCells({{95, 0}, {0, 95}});
    WriteBoardFile(folder / "board.lfd", Board());
    // Paths are quoted for the shell. What the tool prints on stderr is dropped; its exit status
    // tells whether it worked.
    const std::string command = std::string("'") + ZOLTEMIA_CLI + "' convert '" + (folder / "board.lfd").string() +
                                "' '" + (folder / "board.rle").string() + "' 2>/dev/null";
    ASSERT_EQ(std::system(command.c_str()), 0);

    // Emptied first, so that the text compared can only be what this copy wrote.
    SetClipboardText(QString());
    form->Item(TCommandId::Copy)->Click();
    EXPECT_EQ(ClipboardText().toStdString(), ReadAll(folder / "board.rle"));
}

// During a run the board is the worker's: copy gives the generation on
// screen, under the run's rules, also between the stop and the hand-back.
TEST_F(CopyTest, DuringARunCopyGivesTheGenerationOnScreen) {
    DrawCells(RPentomino(50, 50));
    // Taken before the run starts: these are the rules it runs under, and each copy must carry
    // them.
    const TRuleTable rules = RulesOf(Selected());
    form->CtrButton->click();
    // Both passes use the same run: the first copies while it goes on, the second after the stop
    // is requested and before the board is back.
    for (const bool stopping : {false, true}) {
        SCOPED_TRACE(stopping ? "stopping" : "running");
        // Three generations further than the last one shown, so the second pass cannot succeed on
        // the first pass's picture.
        ASSERT_TRUE(WaitForShownGeneration(ShownGeneration() + 3));
        if (stopping) {
            form->CtrButton->click();
            ASSERT_TRUE(form->WorkerOwnsBoard());
        }
        EXPECT_TRUE(form->Item(TCommandId::Copy)->Available());
        form->Item(TCommandId::Copy)->Click();
        // No event is served in between: the screen still shows what was copied.
        const std::string text = ClipboardText().toStdString();
        const int shown = ShownGeneration();
        auto copied = EmptyBoard();
        // The two position numbers are read but not stored, and sscanf does not count them, so a
        // full match returns 1.
        ASSERT_EQ(std::sscanf(text.c_str(), "#CXRLE Pos=%*d,%*d Gen=%d", &copied->generation), 1) << text;
        EXPECT_EQ(copied->generation, shown);
        // Read back the way the tool reads it, then compared with the screen.
        TempFolder folder("zoltemia-commands");
        // The temporary stream closes at the end of the statement, so the file is complete before
        // the tool opens it.
        std::ofstream(folder / "copy.rle") << text;
        const std::string command = std::string("'") + ZOLTEMIA_CLI + "' convert '" + (folder / "copy.rle").string() +
                                    "' '" + (folder / "copy.lfd").string() + "' 2>/dev/null";
        ASSERT_EQ(std::system(command.c_str()), 0);
        // Loads over `copied`, so the generation checked below comes from the converted file and
        // no longer from the header parsed above.
        ASSERT_TRUE(LoadBoardFile(folder / "copy.lfd", *copied));
        EXPECT_EQ(copied->rules, rules);
        EXPECT_EQ(copied->generation, shown);
        // Compares the cells with the picture, because the board itself belongs to the worker
        // here.
        EXPECT_TRUE(SamePicture(form->screen->Picture(), ExpectedPicture(*copied)));
    }
    // The test ends only once the worker has given the board back.
    ASSERT_TRUE(WaitForHandBack());
}

} // namespace
