// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <pybind11/pybind11.h>

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

// An integer argument as Python takes one: an int or anything with
// __index__ (numpy's integers); anything else is TypeError naming `what`.
struct TIntegerArgument {
    std::optional<std::int64_t> value; // none when it does not fit in 64 bits
    std::string text;                  // as Python prints it, for messages
};
TIntegerArgument IntegerArgument(const pybind11::handle& value, const std::string& what);

// The soups of a census call: indices 0 or more; ValueError or TypeError with
// the module's words otherwise.
std::vector<std::int64_t> SoupIndices(const pybind11::iterable& soups);
