// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <string>

#include <CLI/CLI.hpp>

#include "engine/topology.h"

// --topology wall|torus. A rule given with Golly's suffix (:P96,96, :T96,96)
// names the topology too, and a file's rule names its own.
struct TTopologyOption {
    std::string name;
    CLI::Option* option = nullptr;

    void Add(CLI::App& command);
    // --topology if given, else the suffix of `ruleText` (a --rule given, or
    // nullptr), else `fallback`: the file's, or the wall, which --topology's
    // help names as its default. A --topology that the rule's suffix
    // contradicts is a usage error.
    TTopology Resolve(const std::string* ruleText, TTopology fallback = TTopology::Wall) const;
};
