// SPDX-License-Identifier: GPL-3.0-or-later
#include "engine/generation.h"

#include <cstdint>

// Compiles this file once for every instruction set Highway can target here;
// StepGeneration picks the widest the processor has when it is first called.
#undef HWY_TARGET_INCLUDE
#define HWY_TARGET_INCLUDE "engine/generation.cpp"
#include <hwy/foreach_target.h> // IWYU pragma: keep

#include <hwy/highway.h>

#include "engine/bit_planes.h"
#include "engine/cell_bits-inl.h"
#include "engine/neighbour_count-inl.h"
#include "engine/rule_actions.h"

HWY_BEFORE_NAMESPACE();
namespace bitstep::HWY_NAMESPACE {

void Step(TBoardState& board, const TRuleTable& rules, TTopology topology) {
    const TRuleActions actions = RuleActions(rules);
    // Every plane is written before it is read; the padding of `live` by
    // PackLiveCells.
    TStepPlanes planes;
    // prevCells is both the source of every count and, afterwards, the record
    // of what changed for the incremental repaint.
    PackLiveCells(board.cells, board.prevCells, planes.live);
    CountNeighbourhoods(planes.live, planes, topology);
    SelectOutcome(planes, actions);
    ApplyOutcome(planes.birth, planes.keep, board.cells);
    // A loaded file may bring any counter; wrap instead of overflowing.
    board.generation = static_cast<std::int32_t>(static_cast<std::uint32_t>(board.generation) + 1U);
}

const char* InstructionSet() { return hwy::TargetName(HWY_TARGET); }

} // namespace bitstep::HWY_NAMESPACE
HWY_AFTER_NAMESPACE();

#if HWY_ONCE
namespace bitstep {
HWY_EXPORT(Step);
HWY_EXPORT(InstructionSet);
} // namespace bitstep

void StepGeneration(TBoardState& board, const TRuleTable& rules, TTopology topology) {
    HWY_DYNAMIC_DISPATCH(bitstep::Step)(board, rules, topology);
}

const char* StepInstructionSet() { return HWY_DYNAMIC_DISPATCH(bitstep::InstructionSet)(); }
#endif
