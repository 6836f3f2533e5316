// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "engine/board_state.h"
#include "engine/expected.h"
#include "storage/pattern.h"
#include "storage/pattern_error.h"

// The rule table for a pattern's rule: B3/S23 where the file names none, a
// BadRule error naming the line where the table cannot express it. Kept apart
// from reading, so that a pattern can be pasted, or given another rule, even
// when its own rule is one the board cannot run.
TExpected<TRuleTable, TPatternError> PatternRule(const TPattern& pattern);
