// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <optional>

#include "engine/board_state.h"
#include "engine/topology.h"
#include "storage/pattern.h"

// What a paste does with the pattern's own rule and topology.
struct TPastedRule {
    bool paste = true;                 // false: the user chose to paste nothing
    std::optional<TRuleTable> rules;   // the pattern's rule, to take with its cells
    std::optional<TTopology> topology; // the pattern's topology, to take with its cells
};

// Asks, when the pattern names a rule or a topology other than the board's,
// whether to take them with the cells (はい), paste the cells alone (いいえ)
// or nothing (Esc); the question names what differs. A rule with no topology
// names the walls. A rule the board cannot run is said, and only the cells
// may come. A pattern with no rule, or with the board's own on the board's
// topology, asks nothing.
TPastedRule AskPastedRule(const TPattern& pattern, const TRuleTable& boardRules, TTopology boardTopology);
