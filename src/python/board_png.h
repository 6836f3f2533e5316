// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <string>

#include "engine/board_state.h"

// The bytes of a PNG file of the window's 481 x 481 picture of `board`.
std::string BoardPng(const TBoardState& board);
