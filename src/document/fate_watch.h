// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <atomic>
#include <cstdint>

#include "document/board_document.h"
#include "document/board_listener.h"
#include "engine/fate.h"
#include "engine/packed_board.h"
#include "engine/repeat_finder.h"

// Whether the board of a document is known to be in a cycle yet. Steps, by
// hand or by the auto-run worker, go on with the generations seen so far; any
// other change starts over from the new board. The fate is published through
// one atomic, so the main thread may read it while the worker feeds the watch.
class TFateWatch final : public TBoardListener {
public:
    explicit TFateWatch(const TBoardDocument& document);

    // None until a repeat is known; then Dies, Still or Oscillates with its
    // period (the transient is left 0). From any thread.
    TFate Fate() const;

    // A generation of a run, on the worker's thread: the document's board is
    // the worker's until the run ends, and then has this state.
    void ObserveRun(const TPackedBoard& next);

    void CellEdited(std::int32_t x, std::int32_t y) override;
    void CellsEdited() override;
    void GenerationStepped() override;
    void BoardReplaced() override;
    void RulesChanged() override;
    void CommandsChanged() override {}
    void RunGenerationShown(const TBoardState&) override {}

private:
    void Restart();
    void Observe(const TPackedBoard& next);
    void Publish();

    const TBoardDocument& document_;
    TRepeatFinder finder_;
    TPackedBoard last_{}; // the state last observed
    TRuleTable rules_{};
    // kind | period << 2; 0 while nothing is known.
    std::atomic<std::uint64_t> published_{0};
};
