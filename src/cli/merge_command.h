// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <string>
#include <vector>

#include <CLI/CLI.hpp>

// zoltemia-cli merge A.sqlite B.sqlite... -o OUT.sqlite: one census of them
// all; a soup met twice must have the same fate everywhere.
struct TMergeCommand {
    std::vector<std::string> inputs;
    std::string out;
    CLI::App* command = nullptr;

    void Add(CLI::App& tool);
    int Run() const;
};
