// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <string>
#include <vector>

#include "engine/board_state.h"
#include "storage/board_writing.h"

// What a load or a write could not keep, in English.

// A pattern whose #CXRLE Pos does not fit, as a load reports it.
inline constexpr const char* kPlaceIgnoredWarning =
    "the pattern's place (#CXRLE Pos) does not fit on the board; it is centred instead";

// The losses WriteBoard reports for `board`, one sentence each in English.
std::vector<std::string> LossWarnings(const TBoardState& board, const std::vector<TBoardLoss>& losses);
