// SPDX-License-Identifier: GPL-3.0-or-later
#include "worker/run_thread.h"

#include "engine/generation.h"

TRunThread::TRunThread(TRunWindow& window)
    : window_(window), paintGeneration_([this] { PaintGeneration(); }),
      paintFrame_([this] { window_.ShowGeneration(frame_, TerminationRequest()); }),
      handBackComplete_([this] { window_.HandBackComplete(); }) {
    Start();
}

TRunThread::~TRunThread() { TerminateAndWait(); }

void TRunThread::RequestStop() {
    runRequest.store(false);
    Notify();
}

void TRunThread::SetPeriod(std::chrono::nanoseconds period) {
    period_.store(period.count());
    Notify();
}

void TRunThread::Execute() {
    Park();
    while (!Terminated()) {
        TClock::time_point start = TClock::now();
        TClock::time_point nextFrame = start;
        skipped_ = false;
        while (runRequest.load() && !Terminated()) {
            WaitWhileHeld();
            if (Terminated()) {
                break;
            }
            running.store(true);
            // The window's table: nothing writes it while the worker owns the board.
            const TGame& game = window_.Game();
            StepGeneration(board, game.board.rules, game.topology);
            if (window_.GenerationComputed(board)) {
                runRequest.store(false); // shown below, then handed back
            }
            ShowStepped(nextFrame);
            start = KeepPace(start);
        }
        if (Terminated()) {
            break; // a closing window gets nothing handed back
        }
        HandBack();
        Park();
    }
}

TRunThread::TClock::time_point TRunThread::KeepPace(TClock::time_point start) {
    for (;;) {
        const std::chrono::nanoseconds period = Period();
        if (period.count() <= 0) {
            return TClock::now();
        }
        const TClock::time_point next = start + period;
        const TClock::time_point now = TClock::now();
        if (now >= next) {
            return now; // behind already: go on, without rushing to catch up
        }
        if (WaitUntil(next, [&] { return !runRequest.load() || Period() != period; })) {
            // On the deadline, not on the late wake-up: the rate stays exact.
            return next;
        }
        if (!runRequest.load() || Terminated()) {
            return TClock::now(); // a stop or the end: no more waiting
        }
        // A new pace, measured again from the same start; or a hold, which
        // the worker waits out first.
        WaitWhileHeld();
    }
}

void TRunThread::ShowStepped(TClock::time_point& nextFrame) {
    if (Period() == kUnlimited) {
        const TClock::time_point now = TClock::now();
        if (now < nextFrame && runRequest.load()) {
            skipped_ = true;
            return;
        }
        PaintFrame();
        // From the end of the repaint, which may have waited for the main thread.
        nextFrame = TClock::now() + kFrameInterval;
    } else if (skipped_) {
        PaintFrame(); // the screen is behind board.prevCells
    } else {
        Synchronize(paintGeneration_);
    }
}

void TRunThread::PaintFrame() {
    // What the screen shows: the last frame, or the generation before this one.
    frame_.prevCells = skipped_ ? frame_.cells : board.prevCells;
    frame_.cells = board.cells;
    frame_.generation = board.generation;
    frame_.population = board.population;
    frame_.rules = board.rules;
    skipped_ = false;
    Synchronize(paintFrame_);
}

void TRunThread::HandBack() {
    window_.Game().board = board;
    running.store(false); // after the copy: a window that sees false sees the whole board
    Queue(handBackComplete_);
}

void TRunThread::PaintGeneration() { window_.ShowGeneration(board, TerminationRequest()); }
