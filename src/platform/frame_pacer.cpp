// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/frame_pacer.h"

#include <utility>

TFramePacer::TFramePacer(std::function<void()> show) : show_(std::move(show)) {
    nextFrame_.setSingleShot(true);
    nextFrame_.setTimerType(Qt::PreciseTimer);
    QObject::connect(&nextFrame_, &QTimer::timeout, [this] { Show(); });
}

bool TFramePacer::Admit() {
    if (!lastShown_.isValid() || std::chrono::nanoseconds(lastShown_.nsecsElapsed()) >= interval_) {
        nextFrame_.stop();
        lastShown_.start();
        return true;
    }
    if (!nextFrame_.isActive()) {
        const auto left = interval_ - std::chrono::nanoseconds(lastShown_.nsecsElapsed());
        nextFrame_.start(std::chrono::ceil<std::chrono::milliseconds>(left));
    }
    return false;
}

void TFramePacer::ShowHeldBack() {
    if (nextFrame_.isActive()) {
        nextFrame_.stop();
        Show();
    }
}

void TFramePacer::Show() {
    lastShown_.start();
    show_();
}
