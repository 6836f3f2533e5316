// SPDX-License-Identifier: GPL-3.0-or-later
#include "census/census_error.h"

#include <utility>

// The base class is initialised first, so the message is built from path and detail before they
// are moved into the members.
TCensusError::TCensusError(TCensusErrorCode code_, std::string path_, std::string detail_)
    : std::runtime_error(path_ + ": " + detail_), code(code_), path(std::move(path_)), detail(std::move(detail_)) {}
