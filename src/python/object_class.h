// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <pybind11/pybind11.h>

// zoltemia.Object: one still life or oscillator of a board's cycle, as
// `zoltemia-cli identify` names it.
void DefineObject(pybind11::module_& module);
