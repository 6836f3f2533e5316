// SPDX-License-Identifier: GPL-3.0-or-later
// The generation step runs once per generation on the worker: it must not
// allocate. Every operator new of this test program is counted.

#include <gtest/gtest.h>

#include <cstddef>
#include <memory>

#include "allocation_count.h"
#include "engine/board_state.h"
#include "engine/generation.h"

TEST(StepGeneration, AllocatesNothing) {
    auto board = std::make_unique<TBoardState>();
    board->cells[CellIndex(10, 10)] = 1;
    StepGeneration(*board, kDefaultRules, TTopology::Wall); // the first call picks the instruction set
    const long before = Allocations();
    for (int i = 0; i < 10; ++i) StepGeneration(*board, kDefaultRules, TTopology::Wall);
    EXPECT_EQ(Allocations(), before);
}
