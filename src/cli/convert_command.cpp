// SPDX-License-Identifier: GPL-3.0-or-later
#include "cli/convert_command.h"

#include "cli/board_output.h"
#include "cli/cli_error.h"
#include "cli/command.h"
#include "cli/warnings.h"

void TConvertCommand::Add(CLI::App& tool) {
    command = AddCommand(tool, "convert", "Convert between board files (.lfd), RLE (.rle) and plaintext (.cells)");
    arguments.AddInput(*command, "The file to read");
    command->add_option("OUT", arguments.out, "The file to write; - for standard output")->required();
    arguments.AddOutputFormat(*command, "lfd, rle or cells");
}

int TConvertCommand::Run() const {
    const TFileFormat format = ResolveFormat(arguments.out, arguments.to, kBoardFormatNames, "--to");
    const TBoardInput input = arguments.Read();
    WriteOutput(arguments.out, EncodeBoardAs(*input.board, format));
    WarnAbout(LossWarnings(*input.board, format), arguments.out);
    return kExitSuccess;
}
