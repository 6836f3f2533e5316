// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <pybind11/pybind11.h>

// What zoltemia-census needs of the core: one unit of census work as plain,
// picklable values, the census's options read as zoltemia-cli reads them, and
// the census database itself, so that a distributed census writes exactly
// what zoltemia-cli census writes.
void DefineCensusWork(pybind11::module_& module);
