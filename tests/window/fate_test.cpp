// SPDX-License-Identifier: GPL-3.0-or-later
// The fate text beside the generation, and the analysis menu's stop at the
// first repeat of a run, checked against plain stepping with whole states.
#include "command_fixture.h"
#include "engine/fate.h"
#include "board_patterns.h"
#include "shown_counter.h"
#include "slow_fate.h"
#include "view/status_text.h"

namespace {

using FateTextTest = WindowTest;
using CycleStopTest = WindowTest;

const std::vector<Cell> kBlinker = {{47, 48}, {48, 48}, {49, 48}};
const std::vector<Cell> kBlock = {{10, 10}, {11, 10}, {10, 11}, {11, 11}};

QString FateShown(const TForm1& form) { return form.fateP->Caption(); }

struct FateCase {
    const char* name;
    std::vector<Cell> cells;
    int stepsToKnow; // the first generation on the cycle
    QString text;
};

// The board is looked at ahead as soon as it changes, so the text shows from
// the first generation on the cycle on: at once for a board that is on it.
TEST_F(FateTextTest, ShowsTheFateOnceTheBoardShownIsOnItsCycle) {
    const FateCase cases[] = {
        {"empty", {}, 0, QStringLiteral("全滅")},
        {"single cell", {{5, 5}}, 1, QStringLiteral("全滅")},
        {"block", kBlock, 0, QStringLiteral("静止")},
        {"block after a step", {{10, 10}, {11, 10}, {10, 11}}, 1, QStringLiteral("静止")},
        {"blinker", kBlinker, 0, QStringLiteral("周期 2")},
        {"blinker and block", Concat(kBlinker, kBlock), 0, QStringLiteral("周期 2")},
        {"blinker and dying cell", Concat(kBlinker, {{5, 5}}), 1, QStringLiteral("周期 2")},
    };
    for (const FateCase& c : cases) {
        SCOPED_TRACE(c.name);
        form->Document().Clear();
        DrawCells(c.cells);
        for (int step = 0; step < c.stepsToKnow; ++step) {
            EXPECT_EQ(FateShown(*form), QString()) << "after step " << step;
            form->NextButton->click();
        }
        EXPECT_EQ(FateShown(*form), c.text);
        form->NextButton->click(); // stays known
        EXPECT_EQ(FateShown(*form), c.text);
    }
}

// Whatever changes the board other than a step starts over from the new
// board: the text is what plain stepping says of that board.
TEST_F(FateTextTest, EveryOtherChangeStartsOverFromTheNewBoard) {
    const std::vector<std::pair<const char*, std::function<void()>>> changes = {
        {"edit", [this] { ClickPixel(5 * 80 + 2, 5 * 80 + 2); }},
        {"undo", [this] { form->Item(TCommandId::Undo)->Click(); }},
        {"shift", [this] { form->MenuUp->Click(); }},
        {"rule", [this] { Select(2, ruleDeath); }},
        {"clear", [this] { form->Document().Clear(); }},
    };
    for (const auto& [name, change] : changes) {
        SCOPED_TRACE(name);
        form->Document().Clear();
        form->Document().SetRules(kDefaultRules);
        DrawCells(Concat(kBlinker, {{5, 5}}));
        form->NextButton->click();
        ASSERT_EQ(FateShown(*form), QStringLiteral("周期 2"));
        change();
        const TFateAnalysis slow = SlowFate(*CopyOf(Board()), 1000);
        ASSERT_NE(slow.fate.kind, TFateKind::None);
        for (int step = 0; step < slow.fate.transient; ++step) {
            EXPECT_EQ(FateShown(*form), QString()) << "after step " << step;
            form->NextButton->click();
        }
        EXPECT_EQ(FateShown(*form), FateText(slow.fate));
    }
}

TEST_F(CycleStopTest, OffAtStartAndARunGoesOnPastTheRepeat) {
    EXPECT_FALSE(form->Item(TCommandId::CycleStop)->Checked());
    DrawCells(kBlinker);
    RunFor(6);
    EXPECT_GE(Board().generation, 6);
    EXPECT_EQ(FateShown(*form), QStringLiteral("周期 2")); // the text follows the run all the same
    EXPECT_EQ(form->CtrButton->text(), kRunAgainCaption);
}

TEST_F(CycleStopTest, ARunStopsByItselfAtItsFirstRepeat) {
    form->Item(TCommandId::CycleStop)->Click();
    ASSERT_TRUE(form->Item(TCommandId::CycleStop)->Checked());
    DrawCells(kBlinker);
    form->NextButton->click(); // a repeat of this run's own generations is what counts
    const auto start = CopyOf(Board());
    form->CtrButton->click();
    ASSERT_TRUE(WaitForHandBack());
    EXPECT_EQ(Board().generation, 3);
    EXPECT_TRUE(SameBoard(Board(), *Advanced(*start, start->rules, 2)));
    EXPECT_TRUE(ShowsBoard(Board()));
    EXPECT_EQ(FateShown(*form), QStringLiteral("周期 2"));
    EXPECT_EQ(form->CtrButton->text(), kRunAgainCaption); // as after a stop by hand
    EXPECT_TRUE(form->NextButton->isEnabled());
}

// Also at the unlimited pace, which leaves generations unpainted: the check
// sees every one, and the generation it stops at is painted.
TEST_F(CycleStopTest, ASoupStopsWhereFullComparisonFindsTheFirstRepeat) {
    form->Item(TCommandId::CycleStop)->Click();
    const std::vector<std::vector<Cell>> soups = {
        RPentomino(47, 47),
        Concat(Concat(RPentomino(20, 20), Glider(60, 10)), kBlinker),
    };
    for (TMenuItem* pace : {form->Item(TCommandId::PaceFastest), form->Item(TCommandId::PaceUnlimited)})
        for (const auto& soup : soups) {
            SCOPED_TRACE(pace->Caption().toStdString());
            pace->Click();
            form->Document().Clear();
            DrawCells(soup);
            const auto start = CopyOf(Board());
            const TFateAnalysis slow = SlowFate(*start, 100'000);
            ASSERT_NE(slow.fate.kind, TFateKind::None);
            form->CtrButton->click();
            ASSERT_TRUE(WaitForHandBack());
            const int repeat = static_cast<int>(slow.fate.transient + slow.fate.period);
            EXPECT_EQ(Board().generation, repeat);
            EXPECT_TRUE(SameBoard(Board(), *Advanced(*start, start->rules, repeat)));
            EXPECT_TRUE(ShowsBoard(Board()));
            EXPECT_EQ(FateShown(*form), FateText(slow.fate));
        }
}

using UnlimitedPaceTest = WindowTest;

TEST_F(UnlimitedPaceTest, IsTheFirstPaceAndNotTheDefault) {
    const QList<QAction*> paces = form->Item(TCommandId::Pace)->Submenu()->actions();
    ASSERT_EQ(paces.size(), 7);
    EXPECT_EQ(paces[0], form->Item(TCommandId::PaceUnlimited)->Action());
    EXPECT_EQ(form->Item(TCommandId::PaceUnlimited)->Caption(), QStringLiteral("無制限(&9)"));
    EXPECT_FALSE(form->Item(TCommandId::PaceUnlimited)->Checked());
    EXPECT_TRUE(form->Item(TCommandId::PaceFastest)->Checked());
    form->Item(TCommandId::PaceUnlimited)->Click();
    EXPECT_TRUE(form->Item(TCommandId::PaceUnlimited)->Checked());
    EXPECT_FALSE(form->Item(TCommandId::PaceFastest)->Checked());
    EXPECT_EQ(form->RunThread().Period(), TRunThread::kUnlimited);
}

// Generations go unpainted, yet whatever is on screen is the generation the
// status line names, also after each switch to the fastest pace mid-run, which
// paints every generation again. A gun (period 30) keeps the board changing.
TEST_F(UnlimitedPaceTest, PaintsSomeGenerationsEachWholeAndCorrect) {
    auto gun = BoardWithRules(kDefaultRules);
    PlacePlaintext(*gun, kGosperGun, 2, 2);
    form->Document().Replace(*gun);
    const auto start = CopyOf(Board());
    ShownCounter counter;
    form->Document().AddListener(counter);
    form->Item(TCommandId::PaceUnlimited)->Click();
    form->CtrButton->click();
    ASSERT_TRUE(WaitForShownGeneration(5000));
    EXPECT_LT(counter.calls, ShownGeneration() / 10);
    for (int round = 0; round < 4; ++round) {
        for (TMenuItem* pace : {form->Item(TCommandId::PaceUnlimited), form->Item(TCommandId::PaceFastest)}) {
            SCOPED_TRACE(pace->Caption().toStdString());
            // Right after a paint, once the worker has stepped on unpainted
            // (the main thread serves nothing meanwhile).
            ASSERT_TRUE(WaitForShownGeneration(ShownGeneration() + 1));
            std::this_thread::sleep_for(std::chrono::milliseconds(5));
            pace->Click();
            ASSERT_TRUE(WaitForShownGeneration(ShownGeneration() + 1)); // the first paint after the switch
            // The worker waits for the next repaint: the screen stays as it is.
            const int shown = ShownGeneration();
            EXPECT_TRUE(ShowsBoard(*Advanced(*start, start->rules, shown)));
        }
    }
    const int before = counter.calls;
    const int from = ShownGeneration();
    ASSERT_TRUE(WaitForShownGeneration(from + 20));
    EXPECT_GE(counter.calls - before, ShownGeneration() - from - 1); // every one at the fastest pace
    form->CtrButton->click();
    ASSERT_TRUE(WaitForHandBack());
    form->Document().RemoveListener(counter);
    EXPECT_TRUE(SameBoard(Board(), *Advanced(*start, start->rules, Board().generation)));
    EXPECT_TRUE(ShowsBoard(Board()));
}

} // namespace
