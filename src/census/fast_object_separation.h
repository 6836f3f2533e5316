// SPDX-License-Identifier: GPL-3.0-or-later
// The census's fast form of SeparateObjects (engine/object_separation.h): the
// same objects of a soup's final cycle, counted by kind, found without running
// any cluster alone where no two clusters can meet. The two are kept equal by
// SoupObjects.QuickObjectsAreTheSeparatedOnesOnASampleOfRules and the other
// tests in tests/census/soup_objects_test.cpp, which compare this path with
// SeparateObjects on the soups of rules spread over every rule number and on
// boards made to need the separation.
#pragma once

#include <cstdint>
#include <optional>
#include <vector>

#include "census/soup_fate.h"
#include "engine/packed_board.h"
#include "engine/rule_actions.h"

// The kinds of objects of the cycle of `period` generations from `atT` under
// `actions`, in TSoupFate's order; nothing where SeparateObjects must decide.
// Its buffers and the names it has found are the calling thread's, kept from
// soup to soup.
std::optional<std::vector<TSoupObjectCount>> FastCycleObjects(const TPackedBoard& atT, const TRuleActions& actions,
                                                              std::int64_t period);
