// SPDX-License-Identifier: GPL-3.0-or-later
// The generation step runs once per generation on the worker: it must not
// allocate. Every operator new of this test program is counted.

#include <gtest/gtest.h>

#include <atomic>
#include <cstddef>
#include <cstdlib>
#include <memory>
#include <new>

#include "engine/board_state.h"
#include "engine/generation.h"

namespace {
std::atomic<long> allocations{0};
} // namespace

void* operator new(std::size_t size) {
    allocations.fetch_add(1, std::memory_order_relaxed);
    if (void* block = std::malloc(size == 0 ? 1 : size)) return block;
    throw std::bad_alloc();
}
void operator delete(void* block) noexcept { std::free(block); }
void operator delete(void* block, std::size_t) noexcept { std::free(block); }

TEST(StepGeneration, AllocatesNothing) {
    auto board = std::make_unique<TBoardState>();
    board->cells[CellIndex(10, 10)] = 1;
    StepGeneration(*board, kDefaultRules); // the first call picks the instruction set
    const long before = allocations.load();
    for (int i = 0; i < 10; ++i) StepGeneration(*board, kDefaultRules);
    EXPECT_EQ(allocations.load(), before);
}
