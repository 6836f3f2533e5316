// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "engine/board_state.h"
#include "engine/topology.h"

// Advances the board one generation under `rules`: cells go to prevCells, new
// cells are computed from the live neighbours in prevCells, generation grows by
// one. population is left for the repaint to recount. Allocates nothing.
// `topology` says what lies beyond the edges.
void StepGeneration(TBoardState& board, const TRuleTable& rules, TTopology topology);

// The instruction set StepGeneration runs on here, as Highway names it
// ("AVX3" for AVX-512, "AVX2", "SSE4", ...).
const char* StepInstructionSet();
