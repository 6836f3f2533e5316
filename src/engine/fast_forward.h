// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <cstdint>
#include <functional>

#include "engine/board_state.h"
#include "engine/packed_board.h"
#include "engine/topology.h"

// Runs should reach any generation up to 10^18 exactly.
inline constexpr std::int64_t kMostFastForward = 1'000'000'000'000'000'000;

// Moves `board` `generations` steps on under `rules` on `topology`, exactly as stepping one
// generation at a time would, but without going round a cycle twice: once a
// repeat is confirmed it skips whole periods. Under the linear rule it takes
// O(log generations) passes. `progress` hears how many generations are done
// (it may leap).
void FastForward(TPackedBoard& board, const TRuleTable& rules, std::int64_t generations, TTopology topology,
                 const std::function<void(std::int64_t)>& progress = {});

// The record as `generations` calls of StepGeneration on `topology` would leave it: the
// cells, prevCells one generation before (untouched for 0), the generation
// counter wrapping as the window's does; population is left alone.
void FastForwardRecord(TBoardState& board, const TRuleTable& rules, std::int64_t generations, TTopology topology,
                       const std::function<void(std::int64_t)>& progress = {});
