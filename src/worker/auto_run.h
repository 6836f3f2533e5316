// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <atomic>
#include <chrono>
#include <memory>
#include <optional>

#include "document/board_document.h"
#include "document/fate_watch.h"
#include "document/population_watch.h"
#include "engine/board_state.h"
#include "engine/packed_board.h"
#include "engine/repeat_finder.h"
#include "engine/topology.h"
#include "worker/run_thread.h"
#include "worker/worker_hold.h"

// What an auto-run needs of the window it runs in.
class TAutoRunHost {
public:
    // Paints the worker's board, on the main thread; gives up once `stop` is
    // set. Allocates nothing: it runs every generation.
    virtual void PaintRunGeneration(TBoardState& shown, const std::atomic<bool>& stop) = 0;
    // The run started, is stopping or has ended: the controls follow.
    virtual void RunStateChanged() = 0;
    // The board is back: the last generation and the controls belong on the
    // display at once.
    virtual void RunHandedBack() = 0;

protected:
    ~TAutoRunHost() = default;
};

// One auto-run after another on the document's board: the worker thread, the
// run's phase and rules, its repeat finder and packed generation, the cycle
// stop, and the rules picked while a run stops. From the start of a run until
// the board is handed back and taken, the worker owns the board.
class TAutoRun final : private TRunWindow {
public:
    // The worker starts at once and parks.
    TAutoRun(TBoardDocument& document, TFateWatch& fates, TPopulationWatch& populations, TAutoRunHost& host);
    ~TAutoRun();
    TAutoRun(const TAutoRun&) = delete;
    TAutoRun& operator=(const TAutoRun&) = delete;

    // Ends the worker and joins it; every one of its waits ends on the
    // request, and it touches nothing of the window after it.
    void Shutdown();

    // The run button: starts a run on a free board, else asks for the stop.
    void StartOrStop();
    bool On() const { return phase_ == TPhase::On; }
    // A run has been stopped: the button says so.
    bool Stopped() const { return stopped_; }
    bool OwnsBoard() const;

    // The rule table a pick on the selectors starts from.
    TRuleTable RulesToEdit() const;
    // A whole rule table picked, with the topology its suffix names if any:
    // the document's at once, as a step of its own; while the worker owns the
    // board it waits for the hand-back. Nothing while a run is on.
    void ApplyRules(const TRuleTable& rules, std::optional<TTopology> topology = std::nullopt);
    // The rules of the generation on screen.
    const TRuleTable& ShownRules() const { return OwnsBoard() ? rules_ : document_.Board().rules; }

    // Holds the worker at its next waiting point, for a step of the main thread.
    [[nodiscard]] TWorkerHold Hold() { return TWorkerHold(*thread_); }
    void SetCycleStop(bool on) { cycleStop_.store(on); }
    void SetPeriod(std::chrono::nanoseconds period) { thread_->SetPeriod(period); }
    const TRunThread& Thread() const { return *thread_; }

private:
    enum class TPhase { Off, On, Stopping };

    TGame& Game() override { return document_.LiveGame(); }
    void ShowGeneration(TBoardState& shown, const std::atomic<bool>& stop) override;
    bool GenerationComputed(const TBoardState& board) override;
    void HandBackComplete() override;

    TBoardDocument& document_;
    TFateWatch& fates_;
    TPopulationWatch& populations_;
    TAutoRunHost& host_;
    TPhase phase_ = TPhase::Off;
    bool stopped_ = false;
    bool busy_ = false;  // inside StartOrStop
    TRuleTable rules_{}; // of the run in progress
    // Picks made between a stop and the hand-back, while the worker still
    // reads the document's table; taken once the board is back.
    std::optional<TRuleTable> pendingRules_;
    std::optional<TTopology> pendingTopology_;
    // The worker's: the run's own first repeat, and its packed generation.
    TRepeatFinder repeats_;
    TPackedBoard packed_{};
    std::atomic<bool> cycleStop_{false};
    std::unique_ptr<TRunThread> thread_;
};
