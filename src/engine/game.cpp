// SPDX-License-Identifier: GPL-3.0-or-later
#include "engine/game.h"

#include "engine/board_history.h"

// Topology is compared first, so a mismatch skips the boards.
bool SameGame(const TGame& a, const TGame& b) { return a.topology == b.topology && SameBoardState(a.board, b.board); }
