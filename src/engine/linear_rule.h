// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <cstdint>

#include "engine/packed_board.h"
#include "engine/rule_actions.h"
#include "engine/topology.h"

// Birth on 1, 3, 5 and 7 neighbours, death on 0, 2, 4, 6 and 8 (B1357/S1357):
// every new cell is the sum of its eight neighbours over GF(2).
bool IsLinearRule(const TRuleActions& actions);

// `generations` steps of the linear rule on `topology` in O(log generations)
// passes over the board. `board` must hold no values other than 0 and 1 (the rule clears
// them in one step anyway).
void AdvanceLinear(TPackedBoard& board, std::uint64_t generations, TTopology topology);
