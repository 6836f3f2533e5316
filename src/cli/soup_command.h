// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <cstdint>
#include <string>

#include <CLI/CLI.hpp>

#include "cli/topology_option.h"
#include "options/census_options.h"

// zoltemia-cli soup [--root R] --index I -o OUT [--rule RULE]: soup I of root
// R, the board the census starts from, in any format.
struct TSoupCommand {
    std::string root = kDefaultSoupRoot;
    std::int64_t index = 0;
    std::string rule;
    std::string out;
    std::string to;
    CLI::App* command = nullptr;
    CLI::Option* ruleOption = nullptr;
    TTopologyOption topology;

    void Add(CLI::App& tool);
    int Run() const;
};
