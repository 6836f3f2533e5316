// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/thread.h"

#include <ctime>

#if defined(__unix__)
#include <pthread.h>
#endif

#include <QCoreApplication>
#include <QThread>

TThread::TThread() : syncCall_([this] { RunPendingSync(); }) {}

TThread::~TThread() { TerminateAndWait(); }

void TThread::Start() {
    thread_ = std::thread([this] { Execute(); });
}

void TThread::Terminate() {
    {
        const std::lock_guard lock(mutex_);
        terminated_.store(true);
    }
    changed_.notify_all();
}

void TThread::TerminateAndWait() {
    Terminate();
    if (thread_.joinable() && thread_.get_id() != std::this_thread::get_id()) {
        thread_.join();
    }
}

void TThread::Wake() {
    {
        const std::lock_guard lock(mutex_);
        wakePending_ = true;
    }
    changed_.notify_all();
}

void TThread::Hold() {
    {
        const std::lock_guard lock(mutex_);
        ++holds_;
    }
    changed_.notify_all();
}

void TThread::Release() {
    {
        const std::lock_guard lock(mutex_);
        if (holds_ > 0) {
            --holds_;
        }
    }
    changed_.notify_all();
}

void TThread::Notify() {
    // Taken and left, so that a waiter is either before its look at the
    // condition, and sees the change, or inside its wait, and is notified.
    { const std::lock_guard lock(mutex_); }
    changed_.notify_all();
}

bool TThread::Parked() const {
    const std::lock_guard lock(mutex_);
    return parked_;
}

std::chrono::nanoseconds TThread::CpuTime() const {
#if defined(__unix__)
    clockid_t clock{};
    timespec used{};
    // const_cast: the handle is only read; std::thread offers it non-const only.
    if (thread_.joinable() && pthread_getcpuclockid(const_cast<std::thread&>(thread_).native_handle(), &clock) == 0 &&
        clock_gettime(clock, &used) == 0) {
        return std::chrono::seconds(used.tv_sec) + std::chrono::nanoseconds(used.tv_nsec);
    }
#endif
    return std::chrono::nanoseconds(0);
}

void TThread::Park() {
    std::unique_lock lock(mutex_);
    parked_ = true;
    changed_.wait(lock, [this] { return (wakePending_ && holds_ == 0) || terminated_.load(); });
    wakePending_ = false;
    parked_ = false;
}

void TThread::WaitWhileHeld() {
    std::unique_lock lock(mutex_);
    changed_.wait(lock, [this] { return holds_ == 0 || terminated_.load(); });
}

void TThread::Synchronize(const std::function<void()>& method) {
    QCoreApplication* application = QCoreApplication::instance();
    if (application == nullptr || QThread::currentThread() == application->thread()) {
        method();
        return;
    }
    std::unique_lock lock(mutex_);
    if (terminated_.load()) {
        return;
    }
    pendingSync_ = &method;
    syncCall_.Request();
    changed_.wait(lock, [this] { return pendingSync_ == nullptr || terminated_.load(); });
    pendingSync_ = nullptr;
}

// On the main thread. Taking the mutex also makes everything the worker wrote
// before the call visible here, and everything written here visible to it.
void TThread::RunPendingSync() {
    std::unique_lock lock(mutex_);
    const std::function<void()>* method = pendingSync_;
    if (method == nullptr || terminated_.load()) {
        return;
    }
    lock.unlock(); // the worker stays blocked until pendingSync_ is cleared
    (*method)();
    lock.lock();
    pendingSync_ = nullptr;
    lock.unlock();
    changed_.notify_all();
}

void TThread::Queue(std::function<void()> method) {
    QMetaObject::invokeMethod(
        &mainThreadReceiver_,
        [this, method = std::move(method)] {
            {
                const std::lock_guard lock(mutex_);
                if (terminated_.load()) {
                    return;
                }
            }
            method();
        },
        Qt::QueuedConnection);
}
