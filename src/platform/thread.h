// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <functional>
#include <mutex>
#include <thread>

#include <QObject>

#include "platform/main_thread_call.h"

// A worker thread whose body, Execute, runs from Start on. Parking, holding and
// the calls onto the main thread are built on one mutex and condition
// variable: the thread only ever stops at its own waiting points, never inside
// whatever it happens to be doing. Every wait also ends on a termination
// request, so a terminated thread can always be joined.
//
// Create it on the main thread; its calls onto the main thread go through the
// main thread's event loop.
class TThread {
public:
    TThread(const TThread&) = delete;
    TThread& operator=(const TThread&) = delete;
    virtual ~TThread();

    // Asks the body to end; the request is never withdrawn.
    void Terminate();
    bool Terminated() const { return terminated_.load(); }
    const std::atomic<bool>& TerminationRequest() const { return terminated_; }

    // Wakes the thread from Park. A wake that comes before the thread parks is
    // kept, so the next Park returns at once.
    void Wake();

    // Counted: while any hold is outstanding the thread does not pass its next
    // waiting point, and a WaitUntil in progress ends. A release never wakes a
    // parked thread.
    void Hold();
    void Release();

    // Has a WaitUntil in progress look at its condition again. Change what the
    // condition reads first, then notify.
    void Notify();

    bool Parked() const;
    // Processor time the thread has used so far; zero where the system cannot tell.
    std::chrono::nanoseconds CpuTime() const;
    // Ends the thread: requests termination and joins it.
    void TerminateAndWait();

protected:
    TThread();
    // Starts the body; call once, when the derived object is complete.
    void Start();
    virtual void Execute() = 0;

    // Waits, using no processor time, until woken or terminated, then while held.
    void Park();
    void WaitWhileHeld();
    // Waits, using no processor time, until `deadline`, or until termination,
    // a hold or `until()` (looked at on every Notify) ends it earlier. True when
    // the deadline came first.
    template <class TCondition> bool WaitUntil(std::chrono::steady_clock::time_point deadline, TCondition until);

    // Runs `method` on the main thread and waits until it has returned, or
    // until termination is requested; after that request `method` is not run.
    void Synchronize(const std::function<void()>& method);
    // Has `method` run on the main thread later, unless termination has been
    // requested by then.
    void Queue(std::function<void()> method);

private:
    void RunPendingSync();

    std::thread thread_;
    mutable std::mutex mutex_;
    std::condition_variable changed_;
    std::atomic<bool> terminated_{false};
    bool wakePending_ = false;
    bool parked_ = false;
    int holds_ = 0;
    const std::function<void()>* pendingSync_ = nullptr;
    TMainThreadCall syncCall_;   // no call comes once it is gone
    QObject mainThreadReceiver_; // pending queued calls die with it
};

template <class TCondition> bool TThread::WaitUntil(std::chrono::steady_clock::time_point deadline, TCondition until) {
    std::unique_lock lock(mutex_);
    return !changed_.wait_until(lock, deadline, [&] { return terminated_.load() || holds_ > 0 || until(); });
}
