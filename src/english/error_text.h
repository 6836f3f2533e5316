// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <string>

#include "engine/rule_notation.h"
#include "runtime/in_out_error.h"
#include "storage/board_loading.h"
#include "storage/pattern_error.h"
#include "storage/pattern_reader.h"

// The reasons of the libraries' errors in English, for the command line and
// the Python module.

// "B36/S23: a cell is born on 6 but does not survive on 6; …"
std::string DescribeRuleError(const TRuleError& error);
// The same after the option that gave the rule: "--rule B36/S23: …",
// "--rule: the rule is empty; …".
std::string DescribeRuleOptionError(const std::string& option, const TRuleError& error);

// "line 3, column 7: …", or the reason alone where no line applies.
std::string DescribePatternError(const TPatternError& error, TPatternFormat format);

// Why a board in `format` was not loaded: "not a board file: …", a pattern's
// error, the host's reason for a failed read.
std::string DescribeLoadError(const TLoadError& error, TBoardFormat format);

std::string DescribeInOutError(const EInOutError& error);

// Text from a file as it can be shown in a message: printable ASCII as it
// is, any other byte as \xNN; quoted or not.
std::string EscapeCharacters(const std::string& text);
std::string QuoteCharacters(const std::string& text);
