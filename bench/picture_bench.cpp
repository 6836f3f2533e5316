// SPDX-License-Identifier: GPL-3.0-or-later
// The board picture without any window: the repaint of the cells that changed
// in one generation, and the whole-picture copy onto another surface that the
// screen control receives after every paint operation. Successive generations,
// never the same board twice.
#include <benchmark/benchmark.h>

#include <memory>
#include <vector>

#include "boards.h"
#include "engine/board_state.h"
#include "engine/generation.h"
#include "view/board_picture.h"

namespace {

// A ring of successive generations, stepped beforehand so that only the
// painting is timed; the ring wraps by repainting the first board in full. It
// is small enough for the shared cache, where a board that the worker has just
// stepped on another core would be found.
constexpr int kRing = 16;
class Generations {
public:
    Generations(const TBoardState& start, int count) {
        boards_.push_back(std::make_unique<TBoardState>(start));
        for (int i = 1; i < count; ++i) {
            boards_.push_back(std::make_unique<TBoardState>(*boards_.back()));
            StepGeneration(*boards_.back(), boards_.back()->rules, TTopology::Wall);
        }
    }
    std::size_t Size() const { return boards_.size(); }
    TBoardState& operator[](std::size_t i) { return *boards_[i]; }

private:
    std::vector<std::unique_ptr<TBoardState>> boards_;
};

void PaintChanged(benchmark::State& state, std::unique_ptr<TBoardState> (*make)()) {
    Generations generations(*make(), kRing);
    TBoardPicture picture;
    picture.PaintWhole(generations[0]);
    std::size_t next = 1;
    for (auto _ : state) {
        picture.PaintChanged(generations[next]);
        if (++next == generations.Size()) {
            state.PauseTiming();
            picture.PaintWhole(generations[0]);
            next = 1;
            state.ResumeTiming();
        }
    }
}
BENCHMARK_CAPTURE(PaintChanged, quiet, QuietBoard)->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(PaintChanged, busy, BusyBoard)->Unit(benchmark::kMicrosecond);

// workBmp copied whole onto the screen's picture after a generation's repaint.
void CopyAfterPaint(benchmark::State& state, std::unique_ptr<TBoardState> (*make)()) {
    Generations generations(*make(), kRing);
    TBoardPicture picture;
    TBitmap screen;
    screen.SetSize(481, 481);
    picture.PaintWhole(generations[0]);
    screen.Canvas().Draw(0, 0, picture.workBmp);
    std::size_t next = 1;
    for (auto _ : state) {
        state.PauseTiming();
        picture.PaintChanged(generations[next]);
        if (++next == generations.Size()) {
            picture.PaintWhole(generations[0]);
            next = 1;
        }
        state.ResumeTiming();
        screen.Canvas().Draw(0, 0, picture.workBmp);
    }
}
BENCHMARK_CAPTURE(CopyAfterPaint, quiet, QuietBoard)->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(CopyAfterPaint, busy, BusyBoard)->Unit(benchmark::kMicrosecond);

} // namespace
