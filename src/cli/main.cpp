// SPDX-License-Identifier: GPL-3.0-or-later
// zoltemia-cli: patterns in and out, headless runs and pictures, on the same
// engine, storage and painter as the window.
#include <iostream>
#include <stdexcept>

#include <CLI/CLI.hpp>

#include "cli/cli_error.h"
#include "cli/command.h"
#include "cli/convert_command.h"
#include "cli/info_command.h"
#include "cli/render_command.h"
#include "cli/run_command.h"
#include "cli/standard_output.h"

static int RunTool(int argc, char** argv) {
    CLI::App tool("Patterns in and out, headless runs and pictures for the 96 x 96 board of ゾルテミア.",
                  "zoltemia-cli");
    tool.set_version_flag("--version", VersionText());
    tool.require_subcommand(1);

    TInfoCommand info;
    TConvertCommand convert;
    TRunCommand run;
    TRenderCommand render;
    info.Add(tool);
    convert.Add(tool);
    run.Add(tool);
    render.Add(tool);

    try {
        tool.parse(argc, argv);
    } catch (const CLI::ParseError& error) {
        // --help and --version end here with status 0; anything else is a usage error.
        const int status = tool.exit(error);
        return status == 0 ? kExitSuccess : kExitUsage;
    }

    try {
        if (*info.command) return info.Run();
        if (*convert.command) return convert.Run();
        if (*run.command) return run.Run();
        return render.Run();
    } catch (const TCliError& error) {
        std::cerr << "zoltemia-cli: " << error.what() << "\n";
        if (error.Status() == kExitUsage) std::cerr << "Run with --help for more information.\n";
        return error.Status();
    }
}

int main(int argc, char** argv) { return CheckStandardOutput(RunTool(argc, argv)); }
