// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <cstdint>

#include <CLI/CLI.hpp>

#include "cli/board_arguments.h"

// zoltemia-cli run IN -n N [-o OUT]: N generations, then the board in any
// format, and the final generation and population.
struct TRunCommand {
    static constexpr std::int64_t kMostGenerations = 1'000'000'000;

    TBoardArguments arguments;
    std::int64_t generations = 0;
    CLI::App* command = nullptr;

    void Add(CLI::App& tool);
    int Run() const;
};
