// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <cstdint>

#include <CLI/CLI.hpp>

#include "cli/board_arguments.h"
#include "engine/fast_forward.h"

// zoltemia-cli run IN -n N [-o OUT]: N generations, then the board in any
// format, and the final generation and population. Cycles are skipped over,
// so any N up to 10^18 is exact.
struct TRunCommand {
    static constexpr std::int64_t kMostGenerations = kMostFastForward;

    TBoardArguments arguments;
    std::int64_t generations = 0;
    CLI::App* command = nullptr;

    void Add(CLI::App& tool);
    int Run() const;
};
