// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <cstdint>
#include <string>

#include <CLI/CLI.hpp>

#include "census/soup_fate.h"
#include "cli/topology_option.h"
#include "options/census_options.h"

// zoltemia-cli census [--rules all|RULE|FROM..TO] [--soups A..B] [--root R]
// [--max-gens G] -o atlas.sqlite: every soup's fate under every rule chosen,
// on every core, into a database that an interrupted run resumes. With
// --json (and no -o) each soup's fate is one JSON object a line instead.
struct TCensusCommand {
    std::string rules = kDefaultRuleSelection;
    std::string soups = kDefaultSoups;
    std::string root = kDefaultSoupRoot;
    std::int64_t maxGens = kDefaultCensusMaxGens;
    TTopologyOption topology;
    std::string out;
    bool json = false;
    CLI::App* command = nullptr;

    void Add(CLI::App& tool);
    int Run() const;
};
