// SPDX-License-Identifier: GPL-3.0-or-later
#include "cli/run_command.h"

#include <cstdio>
#include <optional>

#include "cli/board_output.h"
#include "cli/cli_error.h"
#include "cli/command.h"
#include "cli/decimal_number.h"
#include "cli/progress_bar.h"
#include "cli/warnings.h"
#include "engine/generation.h"
#include "engine/live_cells.h"

void TRunCommand::Add(CLI::App& tool) {
    command = AddCommand(tool, "run", "Run N generations and write the board in any format");
    arguments.AddInput(*command, "The board file or pattern to start from");
    command->add_option("-n,--generations", generations, "How many generations to run")
        ->required()
        ->check(CLI::Range(std::int64_t{0}, kMostGenerations))
        ->transform(DecimalNumber());
    command->add_option("-o,--output", arguments.out,
                        "Where to write the board (.lfd, .rle, .cells); - for standard output");
    arguments.AddOutputFormat(*command, "lfd, rle or cells");
}

int TRunCommand::Run() const {
    const std::string& out = arguments.out;
    const std::optional<TFileFormat> format =
        out.empty() ? std::nullopt : std::optional(ResolveFormat(out, arguments.to, kBoardFormatNames, "--to"));
    TBoardInput input = arguments.Read();
    TBoardState& board = *input.board;
    {
        TProgressBar progress(generations, "generations");
        for (std::int64_t done = 0; done < generations; ++done) {
            StepGeneration(board, board.rules);
            progress.Update(done + 1);
        }
    }
    // As the window's repaint after a step would.
    board.population = CountLive(board.cells);

    if (format) {
        WriteOutput(out, EncodeBoardAs(board, *format));
        WarnAbout(LossWarnings(board, *format), out);
    }
    // The board itself may be going to standard output.
    std::FILE* summary = IsStandardStream(out) ? stderr : stdout;
    std::fprintf(summary, "generation %d, population %d\n", static_cast<int>(board.generation),
                 static_cast<int>(board.population));
    return kExitSuccess;
}
