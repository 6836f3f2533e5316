// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include <CLI/CLI.hpp>

#include "cli/board_input.h"
#include "cli/topology_option.h"
#include "engine/fate_analysis.h"

// The arguments of the commands that look for each board's fate: FILE...,
// --from, --rule, --topology, --max-gens G and --json, with the same errors and statuses.
struct TFateArguments {
    static constexpr std::int64_t kDefaultBudget = kDefaultFateBudget;
    static constexpr std::int64_t kMostBudget = kMostFateBudget;

    std::vector<std::string> files;
    std::string from;
    std::string rule;
    std::int64_t budget = kDefaultBudget;
    bool json = false;
    CLI::Option* ruleOption = nullptr;
    TTopologyOption topology;

    void Add(CLI::App& command);
    // Reads every file in turn and hands it on; a file that cannot be read is
    // told on standard error and gives the status, the others still run.
    int ForEachBoard(const std::function<void(const TBoardInput&)>& use) const;
};
