// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <chrono>
#include <cstdint>
#include <cstdio>

// A progress bar on standard error for work that takes a while: it shows up
// only on a terminal, only once the work has run for half a second (or as long
// as ZOLTEMIA_PROGRESS_AFTER_MS says), redraws at most ten times a second and
// wipes itself when done.
class TProgressBar {
public:
    TProgressBar(std::int64_t total, const char* unit);
    TProgressBar(const TProgressBar&) = delete;
    TProgressBar& operator=(const TProgressBar&) = delete;
    ~TProgressBar();

    // Cheap enough to call for every step.
    void Update(std::int64_t done);

private:
    void Draw(std::int64_t done);

    using Clock = std::chrono::steady_clock;
    std::int64_t total_;
    const char* unit_;
    bool terminal_;
    Clock::duration quietTime_;
    bool shown_ = false;
    Clock::time_point start_;
    Clock::time_point lastDraw_;
};
