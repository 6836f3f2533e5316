// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <cstdint>

#include "engine/board_state.h"
#include "engine/fate_analysis.h"
#include "engine/topology.h"

// The slow path every fate is checked against: the window's step one
// generation at a time under the board's own rules, every state kept whole
// and compared in full with all the earlier ones. Stops at the first repeat
// or after `budget` steps; populations run from generation 0 to there (for a
// repeat, T + P - 1).
TFateAnalysis SlowFate(TBoardState board, std::int64_t budget, TTopology topology = TTopology::Wall);
