// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include <CLI/CLI.hpp>

#include "engine/fate_analysis.h"

// zoltemia-cli analyse FILE... [--max-gens G] [--rule RULE] [--json]: where
// each board ends up (dies, still, oscillates, or no repeat within G
// generations), with T, P and the population along the way.
struct TAnalyseCommand {
    static constexpr std::int64_t kDefaultBudget = kDefaultFateBudget;
    static constexpr std::int64_t kMostBudget = kMostFateBudget;

    std::vector<std::string> files;
    std::string from;
    std::string rule;
    std::int64_t budget = kDefaultBudget;
    bool json = false;
    CLI::App* command = nullptr;
    CLI::Option* ruleOption = nullptr;

    void Add(CLI::App& tool);
    int Run() const;
};
