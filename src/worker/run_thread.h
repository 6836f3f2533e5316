#pragma once

#include <atomic>
#include <functional>

#include "engine/board_state.h"
#include "platform/thread.h"

class TBoardView;

// What the auto-run worker needs of the window that owns it.
class TRunWindow {
public:
    // The window's live board: its rules are read during a run, and the run's
    // result is copied over it at the hand-back.
    virtual TBoardState& Board() = 0;
    virtual TBoardView& View() = 0;
    // Runs on the main thread once a hand-back is complete: from then on the
    // window may change the board and accept dropped files again.
    virtual void HandBackComplete() = 0;

protected:
    ~TRunWindow() = default;
};

// Advances a private copy of the board one generation after another while
// runRequest is set, has each generation repainted on the main thread, and
// hands the board back when told to stop. Parks in between runs.
class TRunThread final : public TThread {
public:
    // The thread starts at once and parks.
    explicit TRunThread(TRunWindow& window);
    ~TRunThread() override;

    // Repaints the worker's board on the main thread; does nothing once
    // termination has been requested.
    void PaintGeneration();

    TBoardState board{};
    std::atomic<bool> running{false};
    std::atomic<bool> runRequest{false};

protected:
    void Execute() override;

private:
    void HandBack();

    TRunWindow& window_;
    // Made once so that a generation allocates nothing of ours.
    const std::function<void()> paintGeneration_;
    const std::function<void()> handBackComplete_;
};
