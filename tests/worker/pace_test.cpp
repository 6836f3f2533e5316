// SPDX-License-Identifier: GPL-3.0-or-later
// The pace menu, and the worker's wait between generations: held from the
// start of each generation, and ended at once by whatever ends a run.
#include <chrono>

#include <QElapsedTimer>

#include "command_fixture.h"
#include "view/board_view.h"
#include "worker/run_thread.h"

namespace {

using namespace std::chrono_literals;
using PaceTest = WindowTest;

constexpr std::chrono::nanoseconds kPeriods[] = {
    0ns, 1'000'000'000ns / 60, 1'000'000'000ns / 30, 1'000'000'000ns / 10, 1'000'000'000ns / 3, 1s};

TEST_F(PaceTest, EachItemSetsItsPeriodAtOnceAlsoDuringARun) {
    DrawCells(RPentomino(47, 47));
    for (const bool running : {false, true}) {
        SCOPED_TRACE(running ? "during a run" : "outside a run");
        if (running) {
            form->CtrButton->click();
        }
        for (std::size_t i : {5U, 2U, 4U, 1U, 3U, 0U}) {
            SCOPED_TRACE(form->Item(kPaceIds[i])->Caption().toStdString());
            ASSERT_TRUE(form->Item(kPaceIds[i])->Available());
            form->Item(kPaceIds[i])->Click();
            EXPECT_EQ(form->RunThread().Period(), kPeriods[i]);
            for (std::size_t j = 0; j < std::size(kPeriods); ++j) {
                EXPECT_EQ(form->Item(kPaceIds[j])->Checked(), i == j) << "item " << j;
            }
        }
    }
    form->CtrButton->click();
    ASSERT_TRUE(WaitForHandBack());
}

// Only a lower bound: however slow the machine, four generations at 30 a
// second cannot begin sooner than three periods apart.
TEST_F(PaceTest, GenerationsBeginNoSoonerThanThePaceAllows) {
    DrawCells(RPentomino(47, 47));
    form->Item(TCommandId::Pace30)->Click();
    const int from = ShownGeneration();
    QElapsedTimer clock;
    clock.start();
    form->CtrButton->click();
    ASSERT_TRUE(WaitForShownGeneration(from + 4));
    EXPECT_GE(std::chrono::nanoseconds(clock.nsecsElapsed()), 3 * kPeriods[2] - 1ms);
    form->CtrButton->click();
    ASSERT_TRUE(WaitForHandBack());
}

// A worker of its own, for a pace far slower than the menu offers: an hour
// between generations, so that only a wait that ends at once lets a test go on.
class HourPaceWindow final : public TRunWindow {
public:
    HourPaceWindow()
        : screen(nullptr), creN(nullptr, TAlignment::taLeftJustify), sedaiP(nullptr, TAlignment::taLeftJustify) {
        board.rules = kDefaultRules;
        for (const auto& [x, y] : RPentomino(47, 47)) {
            board.cells[CellIndex(x, y)] = cellAlive;
        }
    }
    TGame& Game() override { return game; }
    void ShowGeneration(TBoardState& shown, const std::atomic<bool>& stop) override {
        view.PaintGeneration(shown, stop);
    }
    bool GenerationComputed(const TBoardState&) override { return false; }
    void HandBackComplete() override { handedBack = true; }

    TGame game{};
    TBoardState& board = game.board;
    TImage screen;
    TPanel creN;
    TPanel sedaiP;
    TBoardView view{screen, creN, sedaiP};
    bool handedBack = false;
};

int Shown(const TPanel& sedaiP) { return sedaiP.Caption().mid(QStringLiteral("世代 ").size()).toInt(); }

struct WaitEnd {
    const char* name;
    std::function<void(TRunThread&)> end;
    bool runGoesOn; // the next generation follows at once; otherwise the board comes back
};

TEST(PaceWait, EndsAtOnceOnAStopAFasterPaceOrTheEnd) {
    const WaitEnd cases[] = {
        {"stop", [](TRunThread& worker) { worker.RequestStop(); }, false},
        {"faster pace", [](TRunThread& worker) { worker.SetPeriod(0ns); }, true},
    };
    for (const WaitEnd& c : cases) {
        SCOPED_TRACE(c.name);
        HourPaceWindow window;
        TRunThread worker(window);
        worker.SetPeriod(1h);
        worker.board = window.board;
        worker.runRequest.store(true);
        worker.Wake();
        // The first generation begins at once; the worker then waits for the hour.
        ASSERT_TRUE(ServeUntil([&] { return Shown(window.sedaiP) == 1; }));
        c.end(worker);
        if (c.runGoesOn) {
            EXPECT_TRUE(ServeUntil([&] { return Shown(window.sedaiP) >= 3; })) << "the wait did not end";
            worker.RequestStop();
        }
        ASSERT_TRUE(ServeUntil([&] { return window.handedBack; })) << "the board did not come back";
        if (!c.runGoesOn) {
            // Nothing was begun after the stop.
            EXPECT_EQ(window.board.generation, 1);
        }
    }
    // Ended in the middle of the hour: the window's destruction joins the worker.
    HourPaceWindow window;
    auto worker = std::make_unique<TRunThread>(window);
    worker->SetPeriod(1h);
    worker->board = window.board;
    worker->runRequest.store(true);
    worker->Wake();
    ASSERT_TRUE(ServeUntil([&] { return Shown(window.sedaiP) == 1; }));
    {
        const Watchdog watchdog("ending a worker that waits for its pace", std::chrono::seconds(60));
        worker.reset();
    }
    EXPECT_FALSE(window.handedBack);
}

} // namespace
