// SPDX-License-Identifier: GPL-3.0-or-later
// Clear with its question, random scatter, the memory snapshot, the shifts and
// the inversion.
#include "command_fixture.h"
#include "modal.h"

namespace {

using ScatterTest = WindowTest;
using ShiftTest = WindowTest;
using InvertTest = WindowTest;

using ClearQuestionTest = BoardWithHistory;

// One way to close the question: act receives the open dialog and must end it, clears tells
// whether the board is expected to be emptied.
struct Answer {
    const char* name;
    std::function<void(QWidget*)> act;
    bool clears;
};

// The answers run in this order on one and the same form, so each starts from the board the one
// before has left.
const Answer kAnswers[] = {
    {"OK clicked", [](QWidget* d) { ClickButton(d, QStringLiteral("OK")); }, true},
    {"Enter", [](QWidget* d) { PressKey(d, Qt::Key_Return); }, true},
    {"Cancel clicked", [](QWidget* d) { ClickButton(d, QStringLiteral("キャンセル")); }, false},
    {"Esc", [](QWidget* d) { PressKey(d, Qt::Key_Escape); }, false},
};

TEST_F(ClearQuestionTest, OnlyOkOrEnterClearsAndRulesSelectorsAndPrevCellsStay) {
    for (const Answer& answer : kAnswers) {
        SCOPED_TRACE(answer.name);
        // A copy is needed because Board() shows the live state, which the click may change.
        const auto before = CopyOf(Board());
        const Selection selection = Selected();
        const QString population = PopulationText();
        const QString generation = GenerationText();

        SeenBox seen;
        // The answer has to be in place before the click, because the modal question holds up the
        // click until it is closed. The dialog is described first and only then answered, while
        // its texts and buttons can still be read.
        AnswerInTurn({[&](QWidget* dialog) {
            seen = Describe(dialog);
            answer.act(dialog);
        }});
        form->ClearButton->click();
        // Without a question, seen would still hold its initial values and the checks below would
        // say nothing useful.
        ASSERT_TRUE(TakeModalSeen()) << "no question was asked";
        EXPECT_EQ(seen.title, QStringLiteral("警告"));
        EXPECT_EQ(seen.icon, QMessageBox::Warning);
        EXPECT_EQ(seen.text, QStringLiteral("現在のゲームを破棄しますか？"));
        EXPECT_EQ(seen.buttons, (QStringList{QStringLiteral("OK"), QStringLiteral("キャンセル")}));

        EXPECT_EQ(Selected(), selection);
        if (answer.clears) {
            // Starting from a copy carries over everything that clearing must leave alone; only
            // the cells and the two counters are replaced.
            auto expected = CopyOf(*before);
            expected->cells.fill(cellDead);
            expected->generation = 0;
            expected->population = 0;
            EXPECT_TRUE(SameBoard(Board(), *expected));
            EXPECT_TRUE(ShowsBoard(*expected));
            EXPECT_EQ(PopulationText(), QStringLiteral("生物数 0"));
            EXPECT_EQ(GenerationText(), QStringLiteral("世代 0"));
            // Draw again for the next answer.
            DrawCells(Glider(40, 40));
            // The step brings the generation from 0 to 1, so that the next answer again has a
            // counter to reset or to keep.
            form->NextButton->click();
            Select(0, ruleBirth);
        } else {
            EXPECT_TRUE(SameBoard(Board(), *before));
            EXPECT_TRUE(ShowsBoard(*before));
            EXPECT_EQ(PopulationText(), population);
            EXPECT_EQ(GenerationText(), generation);
        }
    }
}

TEST_F(ScatterTest, EachClickAddsAtMostTwentyPaintedCellsAndKeepsTheGeneration) {
    DrawCells(Glider(5, 5));
    form->NextButton->click();
    for (int click = 0; click < 30; ++click) {
        SCOPED_TRACE(click);
        const auto before = CopyOf(Board());
        const QString generation = GenerationText();
        form->RandButton->click();
        // The difference of the stored counts; the checks below tie it to a recount of the cells,
        // so a wrong counter cannot pass unnoticed.
        const int added = Board().population - before->population;
        EXPECT_GE(added, 1);
        EXPECT_LE(added, 20);
        EXPECT_EQ(Board().population, LiveCells(Board().cells));
        EXPECT_EQ(LiveCells(Board().cells) - LiveCells(before->cells), added);
        for (std::size_t i = 0; i < before->cells.size(); ++i) {
            if (before->cells[i] == cellAlive) {
                // Together with the net count above, this proves that exactly the added number of
                // dead cells came alive. The count alone would also allow one cell to die and one
                // more to be born.
                ASSERT_EQ(Board().cells[i], cellAlive) << "a scatter only adds";
            }
        }
        EXPECT_TRUE(ShowsBoard(Board())); // every placed cell is painted
        EXPECT_EQ(PopulationText(), QStringLiteral("生物数 %1").arg(Board().population));
        EXPECT_EQ(GenerationText(), generation);
        EXPECT_EQ(Board().generation, before->generation);
        // The step taken before the loop has filled the previous cells, and a scatter is no
        // generation, so they must not move on.
        EXPECT_TRUE(SameCells(Board().prevCells, before->prevCells));
        EXPECT_EQ(Board().rules, before->rules);
    }
}

using SnapshotRestoreTest = BoardWithHistory;

TEST_F(SnapshotRestoreTest, RestoreBringsBackCellsGenerationAndSelectionAnyNumberOfTimes) {
    // Nothing has been saved on the new form yet, so there is nothing to restore.
    EXPECT_FALSE(form->MloadButton->isEnabled());
    form->MsaveButton->click();
    EXPECT_TRUE(form->MloadButton->isEnabled());
    const auto snapshot = CopyOf(Board());
    const Selection selection = Selected();
    EXPECT_EQ(snapshot->rules, RulesOf(selection)) << "the snapshot takes the selection";

    // Change everything the snapshot holds.
    form->NextButton->click();
    form->NextButton->click();
    DrawCells({{70, 70}, {71, 71}});
    Select(3, ruleDeath);
    Select(8, ruleKeep);
    form->MenuUp->Click();

    // The second round shows that a restore does not use up the snapshot.
    for (int restore = 1; restore <= 2; ++restore) {
        SCOPED_TRACE(restore);
        form->MloadButton->click();
        EXPECT_TRUE(SameBoard(Board(), *snapshot));
        EXPECT_EQ(Selected(), selection);
        EXPECT_TRUE(ShowsBoard(*snapshot));
        EXPECT_EQ(GenerationText(), QStringLiteral("世代 %1").arg(snapshot->generation));
        EXPECT_EQ(PopulationText(), QStringLiteral("生物数 %1").arg(snapshot->population));
        EXPECT_TRUE(form->MloadButton->isEnabled());
        // Spoils the selection and the board again, so that the second restore has something to
        // bring back. It would also expose a snapshot that shares its cells with the board: the
        // cell at 1, 90 would then survive the restore.
        Select(3, ruleDeath);
        DrawCells({{1, 90}});
    }
}

struct ShiftCase {
    const char* name;
    // A pointer to the member, not to a menu item, because the test builds a new form for each
    // direction and the table outlives them all.
    TMenuItem* TForm1::*item;
    int dx;
    int dy;
};

// The y coordinate grows downwards, so up is -1 and down is +1.
const ShiftCase kShifts[] = {
    {"up", &TForm1::MenuUp, 0, -1},
    {"right", &TForm1::MenuRight, 1, 0},
    {"down", &TForm1::MenuDown, 0, 1},
    {"left", &TForm1::MenuLeft, -1, 0},
};

TEST_F(ShiftTest, PatternMovesCellsPushedOffAreLostAndTheRulesStay) {
    // One cell on each edge, so that every direction pushes exactly one off.
    const std::vector<Cell> edges = {{40, 0}, {95, 40}, {50, 95}, {0, 50}};
    // None of the edge cells sits in a corner, where one cell would be lost in two directions, and
    // the glider near 30, 30 is far from every edge.
    for (const ShiftCase& shift : kShifts) {
        SCOPED_TRACE(shift.name);
        // Destroys the old form before the new one is built; the assignment alone would construct
        // the second while the first still exists.
        form.reset();
        form = std::make_unique<TForm1>();
        DrawCells(Glider(30, 30));
        form->NextButton->click(); // a generation and prevCells of its own
        DrawCells(edges);
        Select(5, ruleBirth); // the rule table's at once
        const auto before = CopyOf(Board());

        (form.get()->*shift.item)->Click();
        auto expected = CopyOf(*before);
        expected->cells.fill(cellDead);
        for (std::int32_t x = 0; x < kBoardSide; ++x) {
            for (std::int32_t y = 0; y < kBoardSide; ++y) {
                // Reads from the old board and writes to the new one, so no cell is moved twice.
                // Shifting right, 0, 50 lands on 1, 50, while 95, 40 would land on column 96 and
                // is dropped.
                if (before->cells[CellIndex(x, y)] == cellAlive && IsOnBoard(x + shift.dx, y + shift.dy)) {
                    expected->cells[CellIndex(x + shift.dx, y + shift.dy)] = cellAlive;
                }
            }
        }
        expected->population = before->population - 1;
        EXPECT_TRUE(SameBoard(Board(), *expected));
        EXPECT_TRUE(ShowsBoard(*expected));
        EXPECT_EQ(PopulationText(), QStringLiteral("生物数 %1").arg(before->population - 1));
        // The 1 comes from the single step on the fresh form; the shift itself does not count as a
        // generation.
        EXPECT_EQ(GenerationText(), QStringLiteral("世代 1"));
        // Confirms that the selected rule had reached the board before the shift; otherwise
        // unchanged rules would prove little.
        EXPECT_EQ(before->rules[5], ruleBirth);
        EXPECT_EQ(RulesOf(Selected()), before->rules);
    }
}

// "編集(&E)" → "反転(&I)": every cell flipped and painted, generation and rules
// kept, one step that "元に戻す" takes back whole; nothing while a run owns
// the board.
TEST_F(InvertTest, FlipsTheWholeBoardAsOneStepAndWaitsForAStoppedRun) {
    QAction* invert = nullptr;
    // The action is found by its full caption, including the mnemonic, so changing the menu text
    // makes the assertion below fail.
    for (QAction* action : form->Item(TCommandId::Edit)->Submenu()->actions()) {
        if (action->text() == QStringLiteral("反転(&I)")) invert = action;
    }
    ASSERT_NE(invert, nullptr) << "no 反転(&I) in 編集(&E)";
    DrawCells(Glider(30, 30));
    form->NextButton->click();
    const auto before = CopyOf(Board());

    invert->trigger();
    auto expected = CopyOf(*before);
    for (std::int32_t& cell : expected->cells) cell = cell == cellAlive ? cellDead : cellAlive;
    // Live and dead cells swap roles: 5 live cells before leave kCellCount - 5 afterwards.
    expected->population = kCellCount - before->population;
    EXPECT_TRUE(SameBoard(Board(), *expected));
    EXPECT_TRUE(ShowsBoard(*expected));
    EXPECT_EQ(PopulationText(), QStringLiteral("生物数 %1").arg(expected->population));
    EXPECT_EQ(GenerationText(), QStringLiteral("世代 1"));
    // A single undo must return to the board after the step, still at generation 1, and not go
    // back past that step.
    form->Item(TCommandId::Undo)->Click();
    EXPECT_TRUE(SameBoard(Board(), *before));
    EXPECT_TRUE(ShowsBoard(*before));

    form->CtrButton->click();
    // Waits until two more generations have been shown, here generation 3, so the run is certainly
    // under way when the action is checked.
    ASSERT_TRUE(WaitForShownGeneration(before->generation + 2));
    EXPECT_FALSE(invert->isEnabled());
    form->CtrButton->click();
    // The same button stops the run, but the board may be copied and inverted only once it has
    // been handed back.
    ASSERT_TRUE(WaitForHandBack());
    const auto stopped = CopyOf(Board());
    EXPECT_TRUE(invert->isEnabled());
    invert->trigger();
    // Compared with the board as it stood after the stop, because the number of generations the
    // run got through is not fixed.
    EXPECT_EQ(Board().population, kCellCount - stopped->population);
}

} // namespace
