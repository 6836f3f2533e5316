// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <string>
#include <vector>

#include <CLI/CLI.hpp>

// zoltemia-cli info FILE...: format, generation, population, rule, the box of
// the live cells and, for board files, the cells that hold other values.
struct TInfoCommand {
    std::vector<std::string> files;
    std::string from;
    CLI::App* command = nullptr;

    void Add(CLI::App& tool);
    int Run() const;
};
