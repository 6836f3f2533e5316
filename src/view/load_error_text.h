// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QString>

#include "storage/board_formats.h"
#include "storage/board_loading.h"

// What the window says, in Japanese, when a file is not loaded, and after a
// load that did not go quite as the file asked.

// Every refused board file gets the one text; a pattern gets its reason.
QString LoadErrorText(const TLoadError& error, TBoardFormat format);

// A pattern's #CXRLE Pos that does not fit: the pattern was centred instead.
QString PositionIgnoredText();
