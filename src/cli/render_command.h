// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <cstdint>

#include <CLI/CLI.hpp>

#include "cli/board_arguments.h"

// zoltemia-cli render IN -o OUT.png | -n N -o OUT.gif: the board picture as
// the window paints it, as a PNG of one generation or an animated GIF of
// generations 0 to N.
struct TRenderCommand {
    static constexpr std::int64_t kMostGenerations = 1'000'000'000; // for a PNG
    static constexpr int kMostPngScale = 16;
    static constexpr int kMostGifScale = 8;
    // Frames times scale squared: 10001 frames at scale 1, 2501 at scale 2…
    static constexpr std::int64_t kMostGifFrameArea = 10'001;
    static constexpr int kMostDelay = 655'350; // milliseconds: a GIF counts 1/100 s in 16 bits

    TBoardArguments arguments;
    std::int64_t generations = 0;
    int scale = 1;
    int delay = 100;
    CLI::App* command = nullptr;
    CLI::Option* delayOption = nullptr;

    void Add(CLI::App& tool);
    int Run() const;

private:
    void CheckLimits(bool gif) const;
};
