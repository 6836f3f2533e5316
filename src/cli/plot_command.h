// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <cstdint>
#include <string>

#include <CLI/CLI.hpp>

#include "cli/board_arguments.h"

// zoltemia-cli plot IN -n N -o OUT: the population over generations 0 to N
// as a chart (.png, .svg) or as numbers (.csv), the cycle marked when its
// repeat lies within N.
struct TPlotCommand {
    // A population is kept for every generation.
    static constexpr std::int64_t kMostGenerations = 10'000'000;

    TBoardArguments arguments;
    std::int64_t generations = 0;
    CLI::App* command = nullptr;

    void Add(CLI::App& tool);
    int Run() const;
};
