// SPDX-License-Identifier: GPL-3.0-or-later
#include "cli/convert_command.h"

#include "cli/board_output.h"
#include "options/command_error.h"
#include "cli/command.h"
#include "cli/file_format.h"
#include "cli/warnings.h"
#include "english/warning_text.h"

void TConvertCommand::Add(CLI::App& tool) {
    command = AddCommand(tool, "convert", "Convert between board files (.lfd), RLE (.rle) and plaintext (.cells)");
    arguments.AddInput(*command, "The file to read");
    command->add_option("OUT", arguments.out, "The file to write; - for standard output")->required();
    arguments.AddOutputFormat(*command, BoardFormatNames());
}

int TConvertCommand::Run() const {
    const TBoardFormat format = ResolveBoardFormat(arguments.out, arguments.to, "--to");
    const TBoardInput input = arguments.Read();
    const TWrittenBoard written = WriteBoard(input.game->board, format, input.game->topology);
    WriteOutput(arguments.out, written.bytes);
    WarnAbout(LossWarnings(input.game->board, written.losses), arguments.out);
    return kExitSuccess;
}
