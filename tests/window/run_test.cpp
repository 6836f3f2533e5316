// SPDX-License-Identifier: GPL-3.0-or-later
// One generation by hand, auto-run with its control states, and the worker.
#include <chrono>

#include <QTest>

#include "command_fixture.h"
#include "modal.h"
#include "platform/clipboard.h"
#include "temp_folder.h"

namespace {

using StepTest = WindowTest;
using AutoRunTest = WindowTest;
using WorkerTest = WindowTest;

const std::vector<Cell> kBlinker = {{47, 48}, {48, 48}, {49, 48}};

TEST_F(StepTest, StepsUnderTheSelectionShownNotTheTableLastTaken) {
    DrawCells(kBlinker);
    Select(2, ruleDeath); // two neighbours now kill: the centre dies, the sides are born
    const auto before = CopyOf(Board());

    form->NextButton->click();
    auto expected = EmptyBoard();
    expected->cells[CellIndex(48, 47)] = cellAlive;
    expected->cells[CellIndex(48, 49)] = cellAlive;
    expected->generation = 1;
    expected->population = 2;
    expected->rules = {ruleDeath, ruleDeath, ruleDeath, ruleBirth, ruleDeath,
                       ruleDeath, ruleDeath, ruleDeath, ruleDeath};
    expected->prevCells = before->cells;
    EXPECT_TRUE(SameBoard(Board(), *expected));
    EXPECT_TRUE(ShowsBoard(*expected));
    EXPECT_EQ(GenerationText(), QStringLiteral("世代 1"));
    EXPECT_EQ(PopulationText(), QStringLiteral("生物数 2"));
    EXPECT_TRUE(form->CtrButton->isEnabled());
    EXPECT_TRUE(form->RunThread().Parked()) << "a step must not wake the worker";
}

TEST_F(StepTest, RepeatedStepsLeaveTheWorkerParkedAndReadyToRun) {
    DrawCells(RPentomino(40, 40));
    for (int i = 1; i <= 3; ++i) {
        form->NextButton->click();
        EXPECT_TRUE(form->RunThread().Parked());
        EXPECT_EQ(GenerationText(), QStringLiteral("世代 %1").arg(i));
    }
    EXPECT_EQ(States().ctrCaption, kRunCaption);
    // Every hold was released: a run goes.
    form->CtrButton->click();
    EXPECT_TRUE(WaitForShownGeneration(6));
    form->CtrButton->click();
    ASSERT_TRUE(WaitForHandBack());
}

// --------------------------------------------------------------- auto-run

// The control states of each phase. Columns: selectors enabled, CtrButton
// enabled, its caption, Next, Clear, Rand, Msave, Mload, File items available,
// Move items available, About available, Undo, Redo, Copy, Paste, pace items
// available.
ControlStates StartUp(bool undo) {
    return {9, true, kRunCaption, true, true, true, true, false, 3, 4, true, undo, false, true, true, 6};
}
ControlStates RunOn() {
    return {0, true, kStopCaption, false, false, false, false, false, 0, 0, true, false, false, true, false, 6};
}
// Between the stop and the hand-back the caption and the selectors have changed;
// everything that changes or stores the board waits for the hand-back. Copy
// and the paces stay.
ControlStates Stopping() {
    return {9, true, kRunAgainCaption, false, false, false, false, false, 0, 0, true, false, false, true, false, 6};
}
// The run is the last step of the history: undo is there, redo not.
ControlStates AfterStop(bool snapshot) {
    return {9, true, kRunAgainCaption, true, true, true, true, snapshot, 3, 4, true, true, false, true, true, 6};
}

TEST_F(AutoRunTest, ControlStatesThroughRunsWithAndWithoutSnapshot) {
    EXPECT_EQ(States(), StartUp(false));
    DrawCells(RPentomino(30, 30));
    EXPECT_EQ(States(), StartUp(true));
    EXPECT_TRUE(form->AcceptsDroppedFiles());

    for (const bool snapshot : {false, true}) {
        SCOPED_TRACE(snapshot ? "with a snapshot" : "without a snapshot");
        const int from = ShownGeneration();
        form->CtrButton->click();
        EXPECT_EQ(States(), RunOn());
        EXPECT_FALSE(form->AcceptsDroppedFiles());
        ASSERT_TRUE(WaitForShownGeneration(from + 3));
        EXPECT_EQ(States(), RunOn());
        EXPECT_FALSE(form->AcceptsDroppedFiles());

        form->CtrButton->click();
        EXPECT_EQ(States(), Stopping());
        ASSERT_TRUE(WaitForHandBack());
        EXPECT_EQ(States(), AfterStop(snapshot));
        EXPECT_TRUE(form->AcceptsDroppedFiles());

        form->MsaveButton->click();
        EXPECT_EQ(States(), AfterStop(true));
    }
    // Undone as far as it goes, with everything there to redo.
    while (form->Item(TCommandId::Undo)->Available()) {
        form->Item(TCommandId::Undo)->Click();
    }
    ControlStates undone = AfterStop(true);
    undone.undo = false;
    undone.redo = true;
    EXPECT_EQ(States(), undone);
}

// Alt+R starts and stops a run from the keyboard at any time, also once the
// caption's own access key has become A, which the menu bar holds too.
TEST_F(AutoRunTest, AltRStartsAndStopsWhateverTheCaption) {
    ShowWindow();
    form->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(form.get()));
    DrawCells(RPentomino(30, 30));
    for (const QString& caption : {kRunCaption, kRunAgainCaption, kRunAgainCaption}) {
        SCOPED_TRACE(caption.toStdString());
        ASSERT_EQ(form->CtrButton->Caption(), caption);
        const int from = ShownGeneration();
        QTest::keyClick(form.get(), Qt::Key_R, Qt::AltModifier);
        // An access key clicks its button after a moment, as a click is shown.
        ASSERT_TRUE(QTest::qWaitFor([&] { return form->CtrButton->Caption() == kStopCaption; }, 10000));
        ASSERT_TRUE(WaitForShownGeneration(from + 2));
        QTest::keyClick(form.get(), Qt::Key_R, Qt::AltModifier);
        ASSERT_TRUE(WaitForHandBack());
    }
    EXPECT_EQ(States(), AfterStop(false));
}

TEST_F(AutoRunTest, StopHandsBackEveryGenerationDoneAndShowsIt) {
    DrawCells(Concat(RPentomino(45, 45), Glider(5, 5)));
    form->NextButton->click();
    form->NextButton->click();
    Select(6, ruleBirth); // taken by the start
    const int g = Board().generation;
    ASSERT_EQ(g, 2);
    const auto start = CopyOf(Board());
    const TRuleTable rules = RulesOf(Selected());

    for (int round = 0; round < 3; ++round) {
        SCOPED_TRACE(round);
        const int from = Board().generation;
        const auto board = CopyOf(Board());
        form->CtrButton->click();
        ASSERT_TRUE(WaitForShownGeneration(from + 2 + round));
        const int painted = ShownGeneration();
        form->CtrButton->click();
        ASSERT_TRUE(WaitForHandBack());

        const int k = Board().generation - from;
        // The generation in progress at the stop is completed, painted and handed back.
        EXPECT_TRUE(k == painted - from || k == painted - from + 1) << "painted " << painted << ", handed back " << k;
        const auto expected = Advanced(*board, rules, k);
        EXPECT_TRUE(SameBoard(Board(), *expected));
        EXPECT_TRUE(ShowsBoard(*expected));
        EXPECT_EQ(GenerationText(), QStringLiteral("世代 %1").arg(from + k));
        EXPECT_EQ(PopulationText(), QStringLiteral("生物数 %1").arg(expected->population));
    }
    EXPECT_TRUE(SameBoard(Board(), *Advanced(*start, rules, Board().generation - g)));
}

TEST_F(AutoRunTest, UnderAllKeepRulesGenerationsCountUpWithCellsUnchanged) {
    DrawCells(Concat(Glider(10, 10), {{0, 0}, {95, 95}}));
    form->NextButton->click(); // the glider moves once, so prevCells differ from cells
    SelectAll(ruleKeep);
    const auto before = CopyOf(Board());

    RunFor(5);
    EXPECT_GE(Board().generation, before->generation + 5);
    EXPECT_TRUE(SameCells(Board().cells, before->cells));
    EXPECT_TRUE(SameCells(Board().prevCells, before->cells));
    EXPECT_EQ(Board().population, before->population);
    EXPECT_EQ(Board().rules, RulesOf(Selected()));
    EXPECT_TRUE(ShowsBoard(*before));
    EXPECT_EQ(GenerationText(), QStringLiteral("世代 %1").arg(Board().generation));
}

TEST_F(AutoRunTest, StartRightAfterTheHandBackIsNeverLost) {
    DrawCells(RPentomino(47, 47));
    for (int round = 0; round < 20; ++round) {
        SCOPED_TRACE(round);
        const int from = ShownGeneration();
        form->CtrButton->click();
        ASSERT_TRUE(WaitForShownGeneration(from + 1)) << "the start was lost";
        form->CtrButton->click();
        // Serve events only until the window has the board back, then start
        // at once: the worker may not have parked yet.
        ASSERT_TRUE(WaitForHandBack());
    }
}

TEST_F(AutoRunTest, StartBeforeTheWorkerHasFirstParkedIsNeverLost) {
    for (int window = 0; window < 10; ++window) {
        SCOPED_TRACE(window);
        form.reset();
        form = std::make_unique<TForm1>();
        form->CtrButton->click(); // the worker's thread has only just begun
        ASSERT_TRUE(WaitForShownGeneration(1)) << "the start was lost";
        form->CtrButton->click();
        ASSERT_TRUE(WaitForHandBack());
    }
}

TEST_F(AutoRunTest, ClickWhileStoppingDoesNotStartAgain) {
    DrawCells(RPentomino(47, 47));
    form->CtrButton->click();
    ASSERT_TRUE(WaitForShownGeneration(2));
    form->CtrButton->click();
    form->CtrButton->click(); // still stopping: the stop again
    EXPECT_EQ(States(), Stopping());
    ASSERT_TRUE(WaitForHandBack());
    EXPECT_EQ(States(), AfterStop(false));
    const int handedBack = Board().generation;
    QTest::qWait(100);
    EXPECT_EQ(Board().generation, handedBack);
    EXPECT_EQ(ShownGeneration(), handedBack);
    EXPECT_TRUE(QTest::qWaitFor([this] { return form->RunThread().Parked(); }, 10000));
}

// The handlers themselves refuse to touch a board that the worker owns, so a
// command that slips past a disabled control still changes nothing.
TEST_F(AutoRunTest, CommandsReachingTheHandlersDuringARunChangeNothing) {
    DrawCells(Concat(RPentomino(47, 47), {{0, 0}, {95, 95}}));
    form->MsaveButton->click();
    form->NextButton->click();
    form->NextButton->click();
    form->Item(TCommandId::Undo)->Click(); // something to undo and something to redo
    SetClipboardText(QStringLiteral("x = 3, y = 3\nbo$2bo$3o!\n"));
    TempFolder folder("zoltemia-commands");
    WriteBoardFile(folder / "other.lfd", *EmptyBoard());
    const auto start = CopyOf(Board());
    const TRuleTable rules = RulesOf(Selected());

    form->CtrButton->click();
    ASSERT_TRUE(WaitForShownGeneration(start->generation + 2));
    const auto commands = [this, &folder] {
        form->NextButtonClick();
        form->RandButtonClick();
        form->MsaveButtonClick();
        form->MloadButtonClick();
        for (TMenuItem* item :
             {form->MenuUp, form->MenuRight, form->MenuDown, form->MenuLeft, form->MenuSave, form->MenuLoad,
              form->Item(TCommandId::Undo), form->Item(TCommandId::Redo), form->Item(TCommandId::Paste)}) {
            form->MenuClick(item);
        }
        form->OpenFile(folder / "other.lfd");
        form->ClearButtonClick();
        form->screenMouseDown(TMouseButton::mbLeft, TShiftState{}, 5 * 80 + 1, 5 * 80 + 1);
    };
    EXPECT_TRUE(OpensNoDialog([&] {
        commands();
        form->CtrButton->click();
        commands(); // while stopping
    }));
    ASSERT_TRUE(WaitForHandBack());

    const auto expected = Advanced(*start, rules, Board().generation - start->generation);
    EXPECT_TRUE(SameBoard(Board(), *expected));
    EXPECT_TRUE(ShowsBoard(*expected));
    // The history holds the run on top of what it held before.
    form->Item(TCommandId::Undo)->Click();
    EXPECT_TRUE(SameBoard(Board(), *start));
    form->Item(TCommandId::Undo)->Click();
    EXPECT_EQ(Board().generation, 0);
    // The snapshot is still the one taken before the run.
    form->MloadButton->click();
    EXPECT_EQ(Board().generation, 0);
}

TEST_F(AutoRunTest, AboutBoxDuringARunLeavesTheRunGoingBehindIt) {
    DrawCells(RPentomino(47, 47));
    form->CtrButton->click();
    ASSERT_TRUE(WaitForShownGeneration(1));
    EXPECT_FALSE(form->MenuExit->Available());
    ASSERT_TRUE(form->MenuAbout->Available());
    int advanced = -1;
    SeenBox about;
    WhenModal(
        [&](QWidget* dialog) {
            const int shown = ShownGeneration();
            // The box's own message loop serves the worker's repaints.
            (void)QTest::qWaitFor([&] { return ShownGeneration() >= shown + 3; }, 30000);
            advanced = ShownGeneration() - shown;
            about = Describe(dialog);
            ClickButton(dialog, QStringLiteral("OK"));
        },
        30000);
    form->MenuAbout->Click();
    EXPECT_GE(advanced, 3);
    EXPECT_TRUE(about.text.startsWith(QStringLiteral("ゾルテミア Version1.12"))) << about.text.toStdString();
    EXPECT_EQ(about.title, kAppTitle);
    form->CtrButton->click();
    ASSERT_TRUE(WaitForHandBack());
}

TEST_F(AutoRunTest, ExitIsOutOfReachDuringARun) {
    ShowWindow();
    form->CtrButton->click();
    form->MenuExit->Click();
    ASSERT_TRUE(WaitForShownGeneration(2));
    EXPECT_TRUE(form->isVisible());
    form->CtrButton->click();
    ASSERT_TRUE(WaitForHandBack());
    form->MenuExit->Click();
    EXPECT_TRUE(QTest::qWaitFor([this] { return !form->isVisible(); }, 10000)) << "exit does not close the window";
}

// ----------------------------------------------------------------- worker

TEST_F(WorkerTest, ClosingDuringARunEndsAtOnceAndPaintsNothingAfterwards) {
    // Once with the worker waiting for a repaint that was never served, once
    // in the middle of a run that is being served.
    for (const bool serve : {false, true}) {
        SCOPED_TRACE(serve ? "run served" : "repaint pending");
        if (!form) {
            SetApplicationTitle(kAppTitle);
            form = std::make_unique<TForm1>();
        }
        DrawCells(RPentomino(47, 47));
        const DeliveredEvents running;
        form->CtrButton->click();
        if (serve) {
            ASSERT_TRUE(WaitForShownGeneration(5));
            EXPECT_GT(running.Count(), 0) << "the count misses the worker's repaints";
        } else {
            QTest::qSleep(50); // the worker is blocked on its first repaint by now
        }
        {
            const Watchdog watchdog("destroying the window during a run", std::chrono::seconds(30));
            form.reset();
        }
        // Any repaint or hand-back still queued must find nothing to run: it
        // would touch freed bitmaps and controls, which the sanitizer builds
        // report, and in any build it would arrive as an event.
        const DeliveredEvents late;
        QTest::qWait(50);
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        EXPECT_EQ(late.Count(), 0) << "after the window was gone: " << late.Types();
    }
}

TEST_F(WorkerTest, ClosingAParkedWorkerEndsIt) {
    form->NextButton->click();
    {
        const Watchdog watchdog("destroying the window with the worker parked", std::chrono::seconds(30));
        form.reset();
    }
    const DeliveredEvents late;
    QTest::qWait(20);
    EXPECT_EQ(late.Count(), 0) << "after the window was gone: " << late.Types();
}

} // namespace
