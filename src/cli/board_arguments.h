// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <optional>
#include <string>

#include <CLI/CLI.hpp>

#include "cli/board_input.h"
#include "cli/topology_option.h"
#include "engine/board_state.h"

// The arguments every command that reads one board shares: IN with --from,
// --rule and --topology; OUT with --to where the command writes one.
struct TBoardArguments {
    std::string in;
    std::string out;
    std::string from;
    std::string to;
    std::string rule;
    CLI::Option* ruleOption = nullptr;
    TTopologyOption topology;

    // IN (a positional), --from, --rule and --topology.
    void AddInput(CLI::App& command, const std::string& what);
    // --to; OUT itself is the command's own, positional or -o.
    void AddOutputFormat(CLI::App& command, const std::string& formats);

    // The --rule table, if given; a rule it cannot express is a usage error.
    std::optional<TRuleTable> Rule() const;
    // IN read with the --rule and --topology applied.
    TBoardInput Read() const;
};
