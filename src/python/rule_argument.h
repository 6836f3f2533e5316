// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <optional>

#include <pybind11/pybind11.h>

#include "engine/board_state.h"
#include "engine/topology.h"

// A rule as Python code gives it: B/S text ("B3/S23", "23/3", "Life"), or the
// nine codes for neighbour counts 0 to 8 (0 birth, 1 keep, 2 death) as a
// sequence of ints or a string of nine digits ("221022222"), or the census's
// number of the rule (0 to 19682, the codes read in base 3). Anything else is
// ValueError with the command line's reason, or TypeError.
TRuleTable RuleArgument(const pybind11::handle& rule);

// The topology a rule text's suffix names (":T96,96", ":P96,96"), or nothing.
std::optional<TTopology> RuleSuffixTopology(const pybind11::handle& rule);

// "wall" or "torus"; None: the one a rule text's suffix names (:T96,96), or
// the wall. A topology its rule's suffix contradicts is ValueError.
TTopology TopologyArgument(const pybind11::object& topology, const pybind11::object& rule);
