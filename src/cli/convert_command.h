// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <CLI/CLI.hpp>

#include "cli/board_arguments.h"

// zoltemia-cli convert IN OUT: between board files, RLE and plaintext.
struct TConvertCommand {
    TBoardArguments arguments;
    CLI::App* command = nullptr;

    void Add(CLI::App& tool);
    int Run() const;
};
