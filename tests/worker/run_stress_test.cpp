// SPDX-License-Identifier: GPL-3.0-or-later
// Auto-run under load: thousands of start and stop clicks at random moments,
// and windows created, run and destroyed in every phase of a run. Built and run
// under ThreadSanitizer as well, where the handshake between the window and the
// worker is checked for races.
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <random>
#include <string>
#include <thread>

#include <QTest>

#include "command_fixture.h"

namespace {

using std::chrono::microseconds;
using std::chrono::seconds;

class RunStressTest : public WindowTest {
protected:
    void SetUp() override {
        WindowTest::SetUp();
        // A fresh seed each time, or the one a failed run printed: the same clicks
        // again (the worker's timing is the machine's).
        const char* given = std::getenv("ZOLTEMIA_STRESS_SEED");
        const unsigned seed = given != nullptr ? static_cast<unsigned>(std::stoul(given)) : std::random_device{}();
        RecordProperty("seed", std::to_string(seed));
        std::printf("seed %u (ZOLTEMIA_STRESS_SEED=%u replays it)\n", seed, seed);
        random_.seed(seed);
    }

    int Draw(int below) { return std::uniform_int_distribution<int>(0, below - 1)(random_); }

    // A random short spell of event handling: none at all, a few rounds, or a
    // pause long enough for the worker to get ahead.
    void ServeBriefly() {
        const int rounds = Draw(6);
        for (int i = 0; i < rounds; ++i) {
            QCoreApplication::processEvents();
        }
        if (Draw(4) == 0) {
            std::this_thread::sleep_for(microseconds(Draw(300)));
            QCoreApplication::processEvents();
        }
    }

    std::mt19937 random_;
};

// Between clicks, whenever the window has the board, it must hold exactly what
// the worker made of the board it was given, and show it. Now and then the
// pace changes between the fastest and 60 a second, also in the middle of a
// wait, and the board on screen is copied.
TEST_F(RunStressTest, StartsAndStopsAtRandomMomentsLoseNothing) {
    constexpr int kClicks = 6000;
    for (int i = 0; i < 40; ++i) {
        form->RandButton->click();
    }
    DrawCells(Concat(RPentomino(40, 40), Glider(70, 10)));

    auto start = CopyOf(Board());
    TRuleTable rules = start->rules;
    bool runGiven = false; // a start since the last check
    bool running = false;  // the last click started a run
    int starts = 0;
    int handBacks = 0;
    for (int click = 0; click < kClicks; ++click) {
        if (!form->WorkerOwnsBoard()) {
            if (runGiven) {
                const int k = Board().generation - start->generation;
                ASSERT_GE(k, 0);
                const auto expected = Advanced(*start, rules, k);
                ASSERT_TRUE(SameBoard(Board(), *expected)) << "after " << k << " generations, click " << click;
                ASSERT_TRUE(ShowsBoard(*expected)) << "click " << click;
                ASSERT_EQ(GenerationText(), QStringLiteral("世代 %1").arg(Board().generation));
                ASSERT_EQ(States().ctrCaption, kRunAgainCaption);
                runGiven = false;
                ++handBacks;
            }
            // Now and then a step by hand or a fresh scatter between runs.
            if (Draw(10) == 0) {
                const auto before = CopyOf(Board());
                form->NextButton->click();
                ASSERT_TRUE(SameBoard(Board(), *Advanced(*before, RulesOf(Selected()), 1)));
            } else if (Draw(50) == 0) {
                form->RandButton->click();
            }
            start = CopyOf(Board());
            rules = RulesOf(Selected());
            form->CtrButton->click();
            ASSERT_EQ(States().ctrCaption, kStopCaption);
            runGiven = true;
            running = true;
            ++starts;
            // Every so often make sure that the start took: a lost start
            // leaves the worker parked and the generation where it was.
            if (Draw(4) == 0) {
                ASSERT_TRUE(ServeUntil([&] { return ShownGeneration() > start->generation; }))
                    << "a start was lost at click " << click;
            }
        } else {
            if (Draw(8) == 0) {
                form->Item(kPaceIds[static_cast<std::size_t>(Draw(2))])->Click();
            }
            if (Draw(8) == 0) {
                form->Item(TCommandId::Copy)->Click();
            }
            // A stop, or a click while stopping, which is a stop again.
            ASSERT_EQ(States().ctrCaption, running ? kStopCaption : kRunAgainCaption);
            form->CtrButton->click();
            ASSERT_EQ(States().ctrCaption, kRunAgainCaption);
            running = false;
        }
        ServeBriefly();
    }
    if (running) {
        form->CtrButton->click();
    }
    ASSERT_TRUE(WaitForHandBack());
    const auto expected = Advanced(*start, rules, Board().generation - start->generation);
    EXPECT_TRUE(SameBoard(Board(), *expected));
    EXPECT_TRUE(ShowsBoard(*expected));
    std::printf("%d starts, %d hand-backs checked\n", starts, handBacks);
    EXPECT_GT(handBacks, 100) << "the clicks hardly ever reached a hand-back";
}

// Windows closed in every phase: parked, waiting for a repaint nobody served,
// in the middle of a run, right after the stop and after the hand-back.
TEST_F(RunStressTest, WindowsCreatedRunAndDestroyedEndCleanly) {
    constexpr int kCycles = 300;
    for (int cycle = 0; cycle < kCycles; ++cycle) {
        if (!form) {
            form = std::make_unique<TForm1>();
        }
        form->RandButton->click();
        const int phase = Draw(5);
        if (phase >= 1) {
            form->CtrButton->click();
        }
        if (phase >= 2) {
            ServeBriefly();
        }
        if (phase >= 3) {
            form->CtrButton->click();
        }
        if (phase >= 4) {
            ASSERT_TRUE(WaitForHandBack()) << "cycle " << cycle;
        }
        {
            const Watchdog watchdog("destroying a window", seconds(60));
            form.reset();
        }
        // What the worker queued for the window must find nothing to act on.
        const DeliveredEvents late;
        ServeBriefly();
        ASSERT_EQ(late.Count(), 0) << "cycle " << cycle << ", after the window was gone: " << late.Types();
    }
}

} // namespace
