// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "engine/board_state.h"

// The straightforward generation step, one cell at a time: the model the fast
// step is checked and measured against. Same contract as StepGeneration.
void ReferenceStep(TBoardState& board, const TRuleTable& rules);

// The same on the torus, with every neighbour's index wrapped round the board:
// the model of StepGeneration with TTopology::Torus.
void ReferenceTorusStep(TBoardState& board, const TRuleTable& rules);
