// SPDX-License-Identifier: GPL-3.0-or-later
#include "cli/plot_command.h"

#include <algorithm>
#include <cctype>
#include <filesystem>
#include <stdexcept>

#include "cli/board_output.h"
#include "options/command_error.h"
#include "cli/command.h"
#include "cli/decimal_number.h"
#include "cli/file_format.h"
#include "cli/population_plot.h"
#include "engine/fate_analysis.h"
#include "engine/packed_board.h"

namespace {

std::string Lower(std::string text) {
    std::transform(text.begin(), text.end(), text.begin(), [](unsigned char c) { return std::tolower(c); });
    return text;
}

// "png", "svg" or "csv": --to when given, else OUT's extension.
std::string PlotFormat(const std::string& out, const std::string& to) {
    std::string format = Lower(to);
    if (format.empty() && !IsStandardStream(out)) {
        format = Lower(std::filesystem::path(out).extension().string());
        if (!format.empty()) format.erase(0, 1);
    }
    if (format == "png" || format == "svg" || format == "csv") return format;
    if (!to.empty()) FailUsage("--to " + to + ": a plot is png, svg or csv");
    FailUsage(out + ": name a plot .png, .svg or .csv, or give --to png, svg or csv");
}

} // namespace

void TPlotCommand::Add(CLI::App& tool) {
    command = AddCommand(tool, "plot", "Plot the population over generations 0 to N, with the cycle marked");
    arguments.AddInput(*command, "The board file or pattern to start from");
    command->add_option("-n,--generations", generations, "The last generation to plot")
        ->required()
        ->check(CLI::Range(std::int64_t{0}, kMostGenerations))
        ->transform(DecimalNumber());
    command->add_option("-o,--output", arguments.out, "The chart (.png, .svg) or numbers (.csv); - for standard output")
        ->required();
    arguments.AddOutputFormat(*command, "png, svg or csv");
}

int TPlotCommand::Run() const {
    const std::string format = PlotFormat(arguments.out, arguments.to);
    const TBoardInput input = arguments.Read();
    TFateAnalysis analysis =
        AnalyseFate(PackBoard(input.game->board.cells), input.game->board.rules, generations, input.game->topology);
    TPopulationSeries series{std::move(analysis.populations), std::nullopt};
    if (analysis.fate.kind != TFateKind::None) {
        // The rest of the run goes round the cycle.
        series.fate = analysis.fate;
        const auto first = static_cast<std::size_t>(analysis.fate.transient);
        const auto period = static_cast<std::size_t>(analysis.fate.period);
        series.populations.resize(first + period);
        for (auto g = series.populations.size(); g <= static_cast<std::size_t>(generations); ++g)
            series.populations.push_back(series.populations[g - period]);
    }
    std::string bytes;
    try {
        const std::string title = input.name + ": population, generations 0 to " + std::to_string(generations);
        if (format == "csv") bytes = PopulationCsv(series);
        if (format == "png") bytes = PopulationPng(series, title);
        if (format == "svg") bytes = PopulationSvg(series, title);
    } catch (const std::runtime_error& error) {
        FailInput(error.what());
    }
    WriteOutput(arguments.out, bytes);
    return kExitSuccess;
}
