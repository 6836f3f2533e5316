// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <cstdint>
#include <vector>

#include "census/soup_fate.h"
#include "engine/board_state.h"
#include "engine/packed_board.h"

// The kinds of objects in a soup's final cycle, counted, in TSoupFate's order:
// `atT` is the state at T of a soup whose fate is `fate` under `rules`. None
// for None (no cycle within the cap) and for Dies. The same objects as
// SeparateObjects finds, found faster where no two clusters can meet.
std::vector<TSoupObjectCount> CycleObjects(const TPackedBoard& atT, const TRuleTable& rules, const TSoupFate& fate);

// The same through SeparateObjects alone: what CycleObjects must equal.
std::vector<TSoupObjectCount> SeparatedCycleObjects(const TPackedBoard& atT, const TRuleTable& rules,
                                                    const TSoupFate& fate);

// How many objects the kinds hold together.
std::int64_t ObjectTotal(const std::vector<TSoupObjectCount>& kinds);
