// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <cstdint>
#include <vector>

#include "engine/board_state.h"
#include "engine/fate.h"
#include "engine/packed_board.h"
#include "engine/topology.h"

// A board's fate with its population along the way.
struct TFateAnalysis {
    TFate fate;
    std::int64_t generations = 0; // examined: stepped from the start
    // At T, or for None at the last generation examined.
    std::int32_t population = 0;
    // Over generations 0 to T + P, or for None all those examined.
    std::int32_t minPopulation = 0;
    std::int32_t maxPopulation = 0;
    // Generation by generation from 0, as far as examined.
    std::vector<std::int32_t> populations;
};

// The generations examined unless asked otherwise, and at most: a population,
// and for a board without a repeat a digest, is kept for every generation
// examined, about 30 bytes each.
inline constexpr std::int64_t kDefaultFateBudget = 100'000;
inline constexpr std::int64_t kMostFateBudget = 10'000'000;

// Steps at most `budget` generations, stopping at a confirmed repeat: None
// means no state up to generation `budget` repeats an earlier one.
TFateAnalysis AnalyseFate(const TPackedBoard& start, const TRuleTable& rules, std::int64_t budget, TTopology topology);
