// SPDX-License-Identifier: GPL-3.0-or-later
#include "worker/auto_run.h"

#include <thread>

TAutoRun::TAutoRun(TBoardDocument& document, TFateWatch& fates, TPopulationWatch& populations, TAutoRunHost& host)
    : document_(document), fates_(fates), populations_(populations), host_(host),
      thread_(std::make_unique<TRunThread>(static_cast<TRunWindow&>(*this))) {}

TAutoRun::~TAutoRun() { Shutdown(); }

void TAutoRun::Shutdown() {
    if (thread_) {
        thread_->Terminate();
        thread_.reset(); // joins the thread
    }
}

bool TAutoRun::OwnsBoard() const { return phase_ != TPhase::Off || (thread_ && thread_->running.load()); }

void TAutoRun::StartOrStop() {
    if (busy_) return;
    busy_ = true;
    if (OwnsBoard()) {
        // Stop: the worker finishes its generation and hands the board back;
        // the controls that change or store the board wait for that.
        thread_->RequestStop();
        if (phase_ == TPhase::On) phase_ = TPhase::Stopping;
        stopped_ = true;
    } else {
        rules_ = document_.Board().rules;
        document_.BeginRun(); // the whole run is one step of the history
        // The worker is parked: its board is ours to fill until it is woken.
        thread_->board = document_.Board();
        repeats_.Restart(PackBoard(document_.Board().cells), rules_, document_.Topology());
        phase_ = TPhase::On;
        thread_->runRequest.store(true);
        thread_->Wake();
    }
    host_.RunStateChanged();
    busy_ = false;
}

TRuleTable TAutoRun::RulesToEdit() const {
    return pendingRules_ ? *pendingRules_ : OwnsBoard() ? rules_ : document_.Board().rules;
}

// While a run is on the selectors are off, and so is this.
void TAutoRun::ApplyRules(const TRuleTable& rules, std::optional<TTopology> topology) {
    if (phase_ == TPhase::On) return;
    if (OwnsBoard()) {
        pendingRules_ = rules;
        if (topology) pendingTopology_ = topology;
        return;
    }
    document_.SetRules(rules, topology);
}

void TAutoRun::ShowGeneration(TBoardState& shown, const std::atomic<bool>& stop) {
    host_.PaintRunGeneration(shown, stop); // first: it counts the population
    if (!stop.load()) document_.ShowRunGeneration(shown);
}

// Packs and digests each generation once for the watches; the watch of the
// document keeps the state, for the end of the run. The population graph gets
// every generation, also those the unlimited pace leaves unpainted.
bool TAutoRun::GenerationComputed(const TBoardState& board) {
    packed_ = PackBoard(board.cells);
    populations_.ObserveRun(PackedPopulation(packed_));
    if (repeats_.Repeats()) {
        fates_.ObserveRun(packed_);
    } else {
        const std::uint64_t digest = PackedDigest(packed_);
        repeats_.Observe(packed_, digest);
        fates_.ObserveRun(packed_, digest);
    }
    return repeats_.Repeats() && cycleStop_.load();
}

// Drops come back together with the controls, on the main thread, so that no
// drop can arrive while the window still counts the board as lent.
void TAutoRun::HandBackComplete() {
    // The worker cleared `running` right after copying its board over ours,
    // and queued this call after that: seeing it cleared makes the whole
    // handed-back board visible on this thread (at once; the loop never turns).
    while (thread_->running.load()) std::this_thread::yield();
    if (phase_ == TPhase::On) stopped_ = true; // it stopped by itself, at a repeat
    phase_ = TPhase::Off;
    document_.EndRun(); // the run is one step; a pick made while it stopped is the next
    if (pendingRules_) {
        document_.SetRules(*pendingRules_, pendingTopology_);
        pendingRules_.reset();
        pendingTopology_.reset();
    }
    host_.RunHandedBack();
}
