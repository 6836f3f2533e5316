// SPDX-License-Identifier: GPL-3.0-or-later
#include "cli/run_command.h"

#include <cstdio>
#include <limits>
#include <optional>

#include "cli/board_output.h"
#include "options/command_error.h"
#include "cli/command.h"
#include "cli/decimal_number.h"
#include "cli/file_format.h"
#include "cli/progress_bar.h"
#include "cli/warnings.h"
#include "english/warning_text.h"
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
    arguments.AddOutputFormat(*command, BoardFormatNames());
}

int TRunCommand::Run() const {
    const std::string& out = arguments.out;
    const std::optional<TBoardFormat> format =
        out.empty() ? std::nullopt : std::optional(ResolveBoardFormat(out, arguments.to, "--to"));
    TBoardInput input = arguments.Read();
    TBoardState& board = input.game->board;
    const std::int64_t start = board.generation;
    {
        TProgressBar progress(generations, "generations");
        FastForwardRecord(board, board.rules, generations, input.game->topology,
                          [&progress](std::int64_t done) { progress.Update(done); });
    }
    // As the window's repaint after a step would.
    board.population = CountLive(board.cells);

    if (format) {
        const TWrittenBoard written = WriteBoard(board, *format, input.game->topology);
        WriteOutput(out, written.bytes);
        WarnAbout(LossWarnings(board, written.losses), out);
    }
    // The board itself may be going to standard output.
    std::FILE* summary = IsStandardStream(out) ? stderr : stdout;
    // The record's counter is the board file's 32 bits and wraps as the
    // window's does: the summary tells the generation written, and says so.
    const std::int64_t reached = start + generations;
    if (reached != board.generation) {
        std::fprintf(stderr,
                     "zoltemia-cli: warning: generation %lld is past %d, the most a board's counter holds; it "
                     "wrapped round to %d\n",
                     static_cast<long long>(reached), std::numeric_limits<std::int32_t>::max(),
                     static_cast<int>(board.generation));
    }
    std::fprintf(summary, "generation %d, population %d\n", static_cast<int>(board.generation),
                 static_cast<int>(board.population));
    return kExitSuccess;
}
