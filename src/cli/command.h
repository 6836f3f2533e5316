// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <string>

#include <CLI/CLI.hpp>

// Every command: its own --help and --version.
CLI::App* AddCommand(CLI::App& tool, const std::string& name, const std::string& description);

std::string VersionText();
