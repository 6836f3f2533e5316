// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/main_thread_call.h"

#include <cstdint>
#include <utility>

#include <QCoreApplication>
#include <QSocketNotifier>

#if defined(__linux__)
#include <sys/eventfd.h>
#include <unistd.h>
#endif

TMainThreadCall::TMainThreadCall(std::function<void()> call) : call_(std::move(call)) {
#if defined(__linux__)
    if (QCoreApplication::instance() == nullptr) {
        return; // no event loop to watch the eventfd
    }
    eventFd_ = eventfd(0, EFD_NONBLOCK | EFD_CLOEXEC);
    if (eventFd_ >= 0) {
        notifier_ = std::make_unique<QSocketNotifier>(eventFd_, QSocketNotifier::Read);
        QObject::connect(notifier_.get(), &QSocketNotifier::activated, [this] { Serve(); });
    }
#endif
}

TMainThreadCall::~TMainThreadCall() {
    notifier_.reset();
#if defined(__linux__)
    if (eventFd_ >= 0) {
        ::close(eventFd_);
    }
#endif
}

void TMainThreadCall::Request() {
#if defined(__linux__)
    if (eventFd_ >= 0) {
        const std::uint64_t one = 1;
        // Cannot fail short of 2^64 - 1 requests nobody served.
        [[maybe_unused]] const ssize_t written = ::write(eventFd_, &one, sizeof one);
        return;
    }
#endif
    QMetaObject::invokeMethod(
        &receiver_, [this] { call_(); }, Qt::QueuedConnection);
}

void TMainThreadCall::Serve() {
#if defined(__linux__)
    std::uint64_t requests = 0;
    [[maybe_unused]] const ssize_t read = ::read(eventFd_, &requests, sizeof requests); // back to zero
#endif
    call_();
}
