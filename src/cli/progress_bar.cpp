// SPDX-License-Identifier: GPL-3.0-or-later
#include "cli/progress_bar.h"

#include <unistd.h>

#include <cstdlib>

namespace {

constexpr auto kQuietTime = std::chrono::milliseconds(500);
constexpr auto kRedrawTime = std::chrono::milliseconds(100);
constexpr int kBarWidth = 40;

// ZOLTEMIA_PROGRESS_AFTER_MS, when set, replaces the half second of quiet:
// with 0 the bar shows from the first step, so that tests need no clock.
std::chrono::milliseconds QuietTime() {
    const char* given = std::getenv("ZOLTEMIA_PROGRESS_AFTER_MS");
    return given != nullptr ? std::chrono::milliseconds(std::strtoll(given, nullptr, 10)) : kQuietTime;
}

} // namespace

TProgressBar::TProgressBar(std::int64_t total, const char* unit)
    : total_(total), unit_(unit), terminal_(::isatty(STDERR_FILENO) == 1), quietTime_(QuietTime()),
      start_(Clock::now()), lastDraw_(start_) {}

TProgressBar::~TProgressBar() {
    if (shown_) {
        std::fputs("\r\033[K", stderr);
        std::fflush(stderr);
    }
}

void TProgressBar::Update(std::int64_t done) {
    // Reading the clock costs far less than one generation.
    if (!terminal_ || total_ <= 0) return;
    const Clock::time_point now = Clock::now();
    if (now - start_ < quietTime_ || (shown_ && now - lastDraw_ < kRedrawTime)) return;
    lastDraw_ = now;
    Draw(done);
}

void TProgressBar::Draw(std::int64_t done) {
    shown_ = true;
    const int filled = static_cast<int>(done * kBarWidth / total_);
    char bar[kBarWidth + 1];
    for (int i = 0; i < kBarWidth; ++i) bar[i] = i < filled ? '#' : '.';
    bar[kBarWidth] = '\0';
    std::fprintf(stderr, "\r[%s] %3d%% %lld/%lld %s", bar, static_cast<int>(done * 100 / total_),
                 static_cast<long long>(done), static_cast<long long>(total_), unit_);
    std::fflush(stderr);
}
