// SPDX-License-Identifier: GPL-3.0-or-later
#include "cli/render_command.h"

#include <stdexcept>

#include "cli/board_output.h"
#include "options/command_error.h"
#include "cli/command.h"
#include "cli/decimal_number.h"
#include "cli/file_format.h"
#include "cli/gif_animation.h"
#include "view/png_picture.h"
#include "cli/progress_bar.h"
#include "engine/fast_forward.h"
#include "engine/generation.h"
#include "view/board_picture.h"
#include "view/geometry.h"

void TRenderCommand::Add(CLI::App& tool) {
    command = AddCommand(tool, "render",
                         "Paint the board as the window does: a PNG, or an animated GIF of generations 0 to N");
    arguments.AddInput(*command, "The board file or pattern to paint");
    command->add_option("-o,--output", arguments.out, "The picture to write (.png or .gif); - for standard output")
        ->required();
    command
        ->add_option("-n,--generations", generations,
                     "A PNG shows generation N; a GIF shows generations 0 to N, N + 1 frames")
        ->check(CLI::Range(std::int64_t{0}, kMostGenerations))
        ->transform(DecimalNumber());
    // The upper bound depends on the format, which CheckLimits knows.
    command->add_option("--scale", scale, "Enlarge every pixel to K x K pixels")
        ->type_name("K")
        ->transform(DecimalNumber());
    delayOption =
        command->add_option("--delay", delay, "GIF only: how long each frame shows, in milliseconds (default 100)")
            ->type_name("MS")
            ->transform(DecimalNumber());
    arguments.AddOutputFormat(*command, "png or gif");
}

void TRenderCommand::CheckLimits(bool gif) const {
    const int mostScale = gif ? kMostGifScale : kMostPngScale;
    if (scale < 1) FailUsage("--scale " + std::to_string(scale) + ": K must be 1 or more");
    if (scale > mostScale) {
        FailUsage("--scale " + std::to_string(scale) + ": a " + (gif ? "GIF" : "PNG") + " can be enlarged at most " +
                  std::to_string(mostScale) + " times");
    }
    if (!gif) {
        if (*delayOption) FailUsage("--delay applies to GIF animations only");
        return;
    }
    const std::int64_t area = (generations + 1) * scale * scale;
    if (generations >= kMostGifFrameArea || area > kMostGifFrameArea) {
        FailUsage("-n " + std::to_string(generations) + " --scale " + std::to_string(scale) + " asks for " +
                  std::to_string(generations + 1) + " frames of " + std::to_string(kBoardPixels * scale) +
                  " pixels square; a GIF may have at most " + std::to_string(kMostGifFrameArea) +
                  " frames at scale 1, and (N + 1) x K x K may be at most " + std::to_string(kMostGifFrameArea));
    }
    if (delay < 10 || delay > kMostDelay) {
        FailUsage("--delay " + std::to_string(delay) + ": the frame time must be from 10 to " +
                  std::to_string(kMostDelay) + " milliseconds");
    }
}

int TRenderCommand::Run() const {
    const bool gif = ResolvePictureFormat(arguments.out, arguments.to) == TPictureFormat::Gif;
    CheckLimits(gif);
    TBoardInput input = arguments.Read();
    TBoardState& board = input.game->board;
    // The window's painter: a whole repaint as after loading, then only the
    // cells each generation changes.
    TBoardPicture picture;
    std::string bytes;
    try {
        if (gif) {
            TGifAnimation animation(kBoardPixels, kBoardPixels, scale, (delay + 5) / 10);
            picture.PaintWhole(board);
            animation.AddFrame(picture.workBmp.Image());
            TProgressBar progress(generations, "frames");
            for (std::int64_t done = 0; done < generations; ++done) {
                StepGeneration(board, board.rules, input.game->topology);
                picture.PaintChanged(board);
                animation.AddFrame(picture.workBmp.Image());
                progress.Update(done + 1);
            }
            bytes = animation.Finish();
        } else {
            TProgressBar progress(generations, "generations");
            FastForwardRecord(board, board.rules, generations, input.game->topology,
                              [&progress](std::int64_t done) { progress.Update(done); });
            picture.PaintWhole(board);
            bytes = EncodePng(Enlarged(picture.workBmp.Image(), scale));
        }
    } catch (const std::runtime_error& error) {
        FailInput(error.what());
    }
    WriteOutput(arguments.out, bytes);
    return kExitSuccess;
}
