// SPDX-License-Identifier: GPL-3.0-or-later
// A call that another thread asks the main thread to make.
#include <atomic>
#include <memory>
#include <thread>

#include <QCoreApplication>
#include <QTest>
#include <QThread>
#include <gtest/gtest.h>

#include "platform/main_thread_call.h"

namespace {

TEST(MainThreadCall, RequestsFromAnotherThreadAreServedOnTheMainThread) {
    int calls = 0;
    bool onMainThread = true;
    TMainThreadCall call([&] {
        ++calls;
        // Once false it stays false, so a single call on a wrong thread fails the test.
        onMainThread = onMainThread && QThread::currentThread() == QCoreApplication::instance()->thread();
    });
    std::thread([&] {
        for (int i = 0; i < 3; ++i) {
            call.Request();
        }
    }).join();
    // The thread has been joined, so all three requests are in, but this thread has served no
    // event since.
    EXPECT_EQ(calls, 0) << "made before the main thread served its events";
    ASSERT_TRUE(QTest::qWaitFor([&] { return calls > 0; }, 10000));
    // Requests may be merged: three can lead to a single call, but must not lead to more than
    // three.
    EXPECT_LE(calls, 3);
    EXPECT_TRUE(onMainThread);

    // A request after the call is served by another call.
    const int before = calls;
    std::thread([&] { call.Request(); }).join();
    EXPECT_TRUE(QTest::qWaitFor([&] { return calls > before; }, 10000));
}

TEST(MainThreadCall, NoCallComesAfterDestruction) {
    int calls = 0;
    auto call = std::make_unique<TMainThreadCall>([&] { ++calls; });
    // Leaves one request waiting when the object goes. The 50 ms of event handling afterwards give
    // a leftover call its chance to show.
    std::thread([&] { call->Request(); }).join();
    call.reset();
    QTest::qWait(50);
    EXPECT_EQ(calls, 0);
}

} // namespace
