// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <string>

#include "runtime/in_out_error.h"
#include "storage/board_formats.h"
#include "storage/board_loading.h"

// Errors raised into Python, worded as the command line words them: bad data
// is ValueError, a file the host refuses is the OSError subclass Python picks
// for the host's error (FileNotFoundError, PermissionError, ...), with `errno`
// set and the message alone as its text.

[[noreturn]] void RaiseValueError(const std::string& message);
[[noreturn]] void RaiseHostError(int hostError, const std::string& message);

// "gun.rle: line 3, column 7: ..."; a failed read is an OSError.
[[noreturn]] void RaiseLoadError(const std::string& name, const TLoadError& error, TBoardFormat format);

// "out.lfd: cannot write: access denied".
[[noreturn]] void RaiseWriteError(const std::string& name, const EInOutError& error);
