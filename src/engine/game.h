// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "engine/board_state.h"
#include "engine/topology.h"

// The game record: a board with what lies beyond its edges. TBoardState stays
// the board file's byte image, which has no room for the topology; what runs,
// is undone or is kept as a snapshot is the whole game.
struct TGame {
    TBoardState board{};
    // A new game has walls, as every board file's board has.
    TTopology topology = TTopology::Wall;
};

// The same cells, generation, rules and topology.
bool SameGame(const TGame& a, const TGame& b);
