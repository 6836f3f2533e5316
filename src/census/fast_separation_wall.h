// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <cstdint>
#include <vector>

#include "engine/apgcode.h"
#include "engine/packed_board.h"
#include "engine/rule_actions.h"

// Whether the wall holds an object, as SeparateObjects marks it: a dead cell
// just beyond the edge would be born in one of its phases, so on an open
// plane it would not run as it does on the board.

// In the phase `live`.
bool BirthBeyondEdge(const TBitPlanes& live, const TRuleActions& actions);

// For the whole cycle from `atT` as one object: birth on 0, or a birth beyond
// the edge in one of its first phases (as many as SeparateObjects looks at).
bool WholeHeldByWall(const TPackedBoard& atT, const TRuleActions& actions, std::int64_t period);

// For a cluster whose cells in its first `own` phases are `phases`. Only a
// cluster that reaches the edge in some phase can be.
bool ClusterHeldByWall(const std::vector<std::vector<TCellPoint>>& phases, std::size_t own,
                       const TRuleActions& actions);
