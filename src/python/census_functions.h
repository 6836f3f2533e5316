// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <pybind11/pybind11.h>

// soup() and census(): the census's soups and their fates, as plain Python
// objects.
void DefineCensusFunctions(pybind11::module_& module);
