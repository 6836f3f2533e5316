// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <cstdint>

#include "document/board_listener.h"

// A listener that hears only the generations a run shows.
struct ShownCounter final : TBoardListener {
    void CellEdited(std::int32_t, std::int32_t) override {}
    void CellsEdited() override {}
    void GenerationStepped() override {}
    void BoardReplaced() override {}
    void RulesChanged() override {}
    void TopologyChanged() override {}
    void CommandsChanged() override {}
    void RunGenerationShown(const TBoardState& shown) override { last = shown.generation, ++calls; }
    std::int32_t last = -1;
    int calls = 0;
};
