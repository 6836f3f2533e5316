// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QString>

#include "engine/rule_notation.h"
#include "storage/pattern_error.h"
#include "storage/pattern_reader.h"

// Why a pattern is refused, in Japanese, for the window's message boxes.

// "規則 B36/S23 は使えません: 6 で誕生しますが 6 で生存しません。"
QString RuleErrorText(const TRuleError& error);

// "3 行目: …", or the reason alone where no line applies. `format` is the one
// the text was read as.
QString PatternErrorText(const TPatternError& error, TPatternFormat format);

// A paste of a pattern without a live cell.
QString EmptyPatternText();
