// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <chrono>
#include <functional>

#include <QElapsedTimer>
#include <QTimer>

// Keeps a window from showing its widgets' paint more than once per display
// frame. A display shows one frame per refresh, so a window that is asked to
// repaint thousands of times a second need only bring its picture up to date
// once per frame: what comes too early is held back, and everything painted
// meanwhile is shown together at the start of the next frame, or at once when
// asked for.
class TFramePacer {
public:
    // `show` brings the window's picture on the display up to date.
    explicit TFramePacer(std::function<void()> show);
    TFramePacer(const TFramePacer&) = delete;
    TFramePacer& operator=(const TFramePacer&) = delete;

    // True when the window may show its picture now, which then counts as this
    // frame's showing. Otherwise the showing is held back until the next frame
    // begins and false is returned.
    bool Admit();
    // Shows a held-back picture at once.
    void ShowHeldBack();
    bool HoldsBack() const { return nextFrame_.isActive(); }

    void SetFrameInterval(std::chrono::nanoseconds interval) { interval_ = interval; }
    std::chrono::nanoseconds FrameInterval() const { return interval_; }

private:
    void Show();

    std::function<void()> show_;
    std::chrono::nanoseconds interval_{std::chrono::nanoseconds(1'000'000'000 / 60)};
    QElapsedTimer lastShown_;
    QTimer nextFrame_;
};
