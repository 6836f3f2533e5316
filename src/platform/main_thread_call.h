// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <functional>
#include <memory>

#include <QObject>

class QSocketNotifier;

// A call that any thread may ask the main thread to make: the main thread's
// event loop makes it once it is free. Every request is followed by a call;
// requests that come before the call has been made may share it.
//
// Asking allocates nothing on Linux, where the request travels through an
// eventfd that the event loop watches; elsewhere it is a queued Qt call, for
// which Qt allocates an event per request.
class TMainThreadCall {
public:
    // Create on the main thread; the call is never made after destruction.
    explicit TMainThreadCall(std::function<void()> call);
    ~TMainThreadCall();
    TMainThreadCall(const TMainThreadCall&) = delete;
    TMainThreadCall& operator=(const TMainThreadCall&) = delete;

    // From any thread.
    void Request();

private:
    void Serve();

    const std::function<void()> call_;
    int eventFd_ = -1;
    std::unique_ptr<QSocketNotifier> notifier_;
    QObject receiver_; // for the queued call where there is no eventfd
};
