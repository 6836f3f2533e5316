// SPDX-License-Identifier: GPL-3.0-or-later
#include "cli/command.h"

CLI::App* AddCommand(CLI::App& tool, const std::string& name, const std::string& description) {
    CLI::App* command = tool.add_subcommand(name, description);
    command->set_version_flag("--version", VersionText());
    return command;
}

std::string VersionText() { return std::string("zoltemia-cli ") + ZOLTEMIA_VERSION; }
