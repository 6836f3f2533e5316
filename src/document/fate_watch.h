// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <atomic>
#include <cstdint>

#include "document/board_document.h"
#include "document/board_listener.h"
#include "engine/fate.h"
#include "engine/packed_board.h"
#include "engine/repeat_finder.h"

// Whether the board of a document is known to be in a cycle yet. Any change
// other than a step starts over from the new board and looks up to
// kLookAhead generations ahead of it at once; steps, by hand or by the
// auto-run worker, go on from there. The fate is known once a repeat is
// confirmed and the board shown has reached its cycle, so a blinker's period
// shows at once and a block's only from the generation on that it stands
// still. It is published through one atomic, so the main thread may read it
// while the worker feeds the watch.
class TFateWatch final : public TBoardListener {
public:
    // Generations examined ahead of a changed board, on the thread that
    // changed it: well under a millisecond.
    static constexpr std::int64_t kLookAhead = 1000;

    explicit TFateWatch(const TBoardDocument& document);

    // None until known; then Dies, Still or Oscillates with its period (the
    // transient is left 0). From any thread.
    TFate Fate() const;

    // A generation of a run, on the worker's thread, with its PackedDigest:
    // the document's board is the worker's until the run ends, and then has
    // this state. Allocates nothing.
    void ObserveRun(const TPackedBoard& next, std::uint64_t digest);
    // The same, digesting `next` only if the watch still needs it.
    void ObserveRun(const TPackedBoard& next);

    void CellEdited(std::int32_t x, std::int32_t y) override;
    void CellsEdited() override;
    void GenerationStepped() override;
    void BoardReplaced() override;
    void RulesChanged() override;
    void TopologyChanged() override;

private:
    void Restart();
    // `digest` is called for the digest of `next` if it is needed.
    template <class TDigest> void Observe(const TPackedBoard& next, TDigest digest);
    void Publish();

    const TBoardDocument& document_;
    TRepeatFinder finder_;   // from the last change on; may be ahead of the board shown
    std::int64_t shown_ = 0; // generations stepped since the last change
    TPackedBoard last_{};    // the state last observed
    TRuleTable rules_{};     // the game's at the last restart, as is the topology
    TTopology topology_{};
    // kind | period << 2; 0 while nothing is known.
    std::atomic<std::uint64_t> published_{0};
};
