// SPDX-License-Identifier: GPL-3.0-or-later
#include "engine/fast_forward.h"

#include <memory>

#include "engine/fate.h"
#include "engine/linear_rule.h"

namespace {

// The tracker keeps a digest per generation; past this many it starts afresh
// from the current state, so memory stays bounded on boards that never settle.
constexpr std::int64_t kTrackedGenerations = std::int64_t{1} << 22;

} // namespace

void FastForward(TPackedBoard& board, const TRuleTable& rules, std::int64_t generations, TTopology topology,
                 const std::function<void(std::int64_t)>& progress) {
    const TRuleActions actions = RuleActions(rules);
    const auto report = [&progress](std::int64_t done) {
        if (progress) progress(done);
    };
    if (generations <= 0) return;
    std::int64_t done = 0;
    if (IsLinearRule(actions)) {
        // Other values last only under a keep count; this rule has none.
        if (board.anyOther) {
            StepPacked(board, actions, topology);
            ++done;
        }
        AdvanceLinear(board, static_cast<std::uint64_t>(generations - done), topology);
        report(generations);
        return;
    }
    auto tracker = std::make_unique<TFateTracker>(board, rules, topology);
    while (done < generations) {
        StepPacked(board, actions, topology);
        report(++done);
        if (tracker->Observe(board)) {
            // The board is back where it was a period ago: whole periods change nothing.
            const std::int64_t rest = (generations - done) % tracker->Period();
            for (std::int64_t step = 0; step < rest; ++step) StepPacked(board, actions, topology);
            report(generations);
            return;
        }
        if (tracker->Generation() == kTrackedGenerations)
            tracker = std::make_unique<TFateTracker>(board, rules, topology);
    }
}

void FastForwardRecord(TBoardState& board, const TRuleTable& rules, std::int64_t generations, TTopology topology,
                       const std::function<void(std::int64_t)>& progress) {
    if (generations <= 0) return;
    TPackedBoard packed = PackBoard(board.cells);
    FastForward(packed, rules, generations - 1, topology, progress);
    // Other values come from the start, which board.cells still is; unpacking
    // reads each cell's own start value only, so the last one can be in place.
    UnpackBoard(packed, board.cells, board.prevCells);
    StepPacked(packed, RuleActions(rules), topology);
    UnpackBoard(packed, board.cells, board.cells);
    if (progress) progress(generations);
    board.generation = static_cast<std::int32_t>(static_cast<std::uint32_t>(board.generation) +
                                                 static_cast<std::uint32_t>(static_cast<std::uint64_t>(generations)));
}
