// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <atomic>
#include <chrono>
#include <functional>

#include "engine/board_state.h"
#include "engine/game.h"
#include "platform/thread.h"

// What the auto-run worker needs of the window that owns it.
class TRunWindow {
public:
    // The window's live game: its rules and topology are read during a run
    // (nothing changes them then), and the run's result is copied over its
    // board at the hand-back.
    virtual TGame& Game() = 0;
    // Shows the worker's board, on the main thread while the worker waits;
    // gives up once `stop` is set. Allocates nothing: it runs every generation.
    virtual void ShowGeneration(TBoardState& board, const std::atomic<bool>& stop) = 0;
    // Each generation as soon as the worker has computed it, on the worker's
    // thread and before it is shown: true ends the run after this generation,
    // as a stop would. Allocates nothing per generation.
    virtual bool GenerationComputed(const TBoardState& board) = 0;
    // Runs on the main thread once a hand-back is complete: from then on the
    // window may change the board and accept dropped files again.
    virtual void HandBackComplete() = 0;

protected:
    ~TRunWindow() = default;
};

// Advances a private copy of the board one generation after another while
// runRequest is set, has each generation repainted on the main thread, and
// hands the board back when told to stop. Parks in between runs.
//
// A pace other than the fastest holds each generation until its period,
// counted from the start of the one before, is over. The unlimited pace does
// not wait for the repaints either: it shows the newest generation once per
// display frame, through a copy of its own, and steps on in between.
class TRunThread final : public TThread {
public:
    using TClock = std::chrono::steady_clock;
    // The period of the unlimited pace.
    static constexpr std::chrono::nanoseconds kUnlimited{-1};
    static constexpr std::chrono::nanoseconds kFrameInterval{1'000'000'000 / 60};

    // The thread starts at once and parks.
    explicit TRunThread(TRunWindow& window);
    ~TRunThread() override;

    // Repaints the worker's board on the main thread; does nothing once
    // termination has been requested.
    void PaintGeneration();

    // The stop: clears runRequest and ends a wait for the pace at once.
    void RequestStop();

    // The time from the start of one generation to the start of the next;
    // zero, the fastest pace, waits not at all; kUnlimited neither, and
    // skips repaints. From any thread, also during a
    // run: a wait in progress is measured again against the new period.
    void SetPeriod(std::chrono::nanoseconds period);
    std::chrono::nanoseconds Period() const { return std::chrono::nanoseconds(period_.load()); }

    TBoardState board{};
    std::atomic<bool> running{false};
    std::atomic<bool> runRequest{false};

protected:
    void Execute() override;

private:
    void HandBack();
    // Has the generation just stepped painted, or at the unlimited pace only
    // once a frame is due.
    void ShowStepped(TClock::time_point& nextFrame);
    // Paints `board` through `frame_`, whose previous cells are the ones on
    // screen, so that generations may be left out.
    void PaintFrame();
    // Waits out the pace after the generation that began at `start`; returns
    // when the next one begins.
    TClock::time_point KeepPace(TClock::time_point start);

    TRunWindow& window_;
    std::atomic<std::chrono::nanoseconds::rep> period_{0};
    // Made once so that a generation allocates nothing of ours.
    const std::function<void()> paintGeneration_;
    const std::function<void()> paintFrame_;
    // The worker's; read on the main thread only while it waits for a repaint.
    TBoardState frame_{};
    bool skipped_ = false; // a generation since the last one painted went unpainted
    const std::function<void()> handBackComplete_;
};
