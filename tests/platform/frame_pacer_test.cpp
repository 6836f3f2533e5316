// SPDX-License-Identifier: GPL-3.0-or-later
// The pace at which a window's picture reaches the display: at most once per
// frame, what comes sooner held back and shown once at the start of the next
// frame, or at once when asked for.
#include <chrono>
#include <vector>

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QTest>
#include <gtest/gtest.h>

#include "platform/frame_pacer.h"

namespace {

using namespace std::chrono_literals;

// Requests showings in bursts, a request every millisecond or so, with pauses
// in between in which the held-back showings come due, and checks the
// showings that result. Each showing is known to lie
// between two clock readings, and only what must hold whatever happened in
// between is checked, so a slow or stalled machine cannot fail it.
TEST(FramePacer, ShowsAtMostOncePerFrameAndAlwaysShowsTheLastRequest) {
    constexpr std::chrono::milliseconds kInterval{40};
    struct Showing {
        qint64 earliest;
        qint64 latest;
    };
    QElapsedTimer clock;
    clock.start();
    std::vector<Showing> showings;
    qint64 servingSince = 0; // a held-back showing comes while events are served
    TFramePacer pacer([&] { showings.push_back({servingSince, clock.nsecsElapsed()}); });
    pacer.SetFrameInterval(kInterval);

    qint64 lastHeldBack = -1;
    for (int round = 0; clock.elapsed() < 600 || showings.size() < 6; ++round) {
        ASSERT_LT(clock.elapsed(), 30000);
        const qint64 asked = clock.nsecsElapsed();
        if (round % 64 >= 24) {
            // a pause: nothing asked for
        } else if (pacer.Admit()) {
            showings.push_back({asked, clock.nsecsElapsed()});
        } else {
            lastHeldBack = asked;
            EXPECT_TRUE(pacer.HoldsBack());
        }
        servingSince = clock.nsecsElapsed();
        QCoreApplication::processEvents();
        QTest::qSleep(1);
    }
    servingSince = clock.nsecsElapsed();
    ASSERT_TRUE(QTest::qWaitFor([&] { return !pacer.HoldsBack(); }, 10000)) << "the last request is never shown";
    EXPECT_GT(showings.back().latest, lastHeldBack);
    for (std::size_t i = 1; i < showings.size(); ++i) {
        EXPECT_GE(showings[i].latest - showings[i - 1].earliest, std::chrono::nanoseconds(kInterval).count())
            << "showings " << i - 1 << " and " << i << " fall within one frame";
    }
}

TEST(FramePacer, ShowHeldBackShowsAtOnceAndCountsAsTheFramesShowing) {
    int shown = 0;
    TFramePacer pacer([&] { ++shown; });
    pacer.SetFrameInterval(1h); // no frame ends during the test

    pacer.ShowHeldBack(); // nothing held back: nothing to show
    EXPECT_EQ(shown, 0);
    ASSERT_TRUE(pacer.Admit()) << "the first showing has nothing to wait for";
    ASSERT_FALSE(pacer.Admit());
    ASSERT_FALSE(pacer.Admit());
    EXPECT_EQ(shown, 0);
    pacer.ShowHeldBack();
    EXPECT_EQ(shown, 1) << "two requests held back make one showing";
    EXPECT_FALSE(pacer.HoldsBack()) << "the showing given at once is still due at the next frame";
    EXPECT_FALSE(pacer.Admit());
    pacer.ShowHeldBack();
    EXPECT_EQ(shown, 2);
}

} // namespace
