// SPDX-License-Identifier: GPL-3.0-or-later
#include <benchmark/benchmark.h>

#include <unistd.h>

#include <filesystem>
#include <memory>
#include <random>
#include <string>

#include "engine/board_state.h"
#include "storage/board_file.h"
#include "storage/board_image.h"

namespace {

std::unique_ptr<TBoardState> HalfFullBoard() {
    auto board = std::make_unique<TBoardState>();
    std::mt19937 rng(12345u);
    std::bernoulli_distribution alive(0.5);
    for (auto& cell : board->cells) cell = alive(rng) ? 1 : 0;
    board->rules = kDefaultRules;
    return board;
}

void BM_SaveLoadRoundTrip(benchmark::State& state) {
    const auto board = HalfFullBoard();
    auto loaded = std::make_unique<TBoardState>();
    const std::filesystem::path file =
        std::filesystem::temp_directory_path() / ("zoltemia-bench-" + std::to_string(::getpid()) + ".lfd");
    for (auto _ : state) {
        SaveBoardFile(file, *board);
        const bool accepted = LoadBoardFile(file, *loaded);
        benchmark::DoNotOptimize(accepted);
    }
    std::filesystem::remove(file);
    state.SetBytesProcessed(state.iterations() * 2 * static_cast<std::int64_t>(kBoardStateBytes));
}
BENCHMARK(BM_SaveLoadRoundTrip);

void BM_EncodeDecode(benchmark::State& state) {
    const auto board = HalfFullBoard();
    auto decoded = std::make_unique<TBoardState>();
    auto image = std::make_unique<TBoardImage>();
    for (auto _ : state) {
        EncodeBoard(*board, *image);
        DecodeBoard(*image, *decoded);
        benchmark::DoNotOptimize(decoded->cells.data());
    }
    state.SetBytesProcessed(state.iterations() * 2 * static_cast<std::int64_t>(kBoardStateBytes));
}
BENCHMARK(BM_EncodeDecode);

} // namespace
