// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <string>

#include <CLI/CLI.hpp>

// zoltemia-cli atlas IN.sqlite -o OUT.png [--to png] [--tile PX]: the census database
// as a mosaic of 243 x 81 tiles, one per rule, with its axes and legend.
struct TAtlasCommand {
    static constexpr int kDefaultTile = 8;
    static constexpr int kMostTile = 32;

    std::string in;
    std::string out;
    std::string to;
    int tile = kDefaultTile;
    CLI::App* command = nullptr;

    void Add(CLI::App& tool);
    int Run() const;
};
