// SPDX-License-Identifier: GPL-3.0-or-later
#include "python/integer_argument.h"

#include <cstdint>

#include "python/python_errors.h"

namespace py = pybind11;

// Turns Python integers of any size into 64-bit values, keeping their text so that a message can
// quote even a number that does not fit. SoupIndices builds on this to read a whole iterable, and
// stops with an exception at its first bad element.
TIntegerArgument IntegerArgument(const py::handle& value, const std::string& what) {
    // A float or a str would pass a plain cast as pybind11 words it; operator.index takes integers alone.
    if (!PyIndex_Check(value.ptr())) {
        throw py::type_error(what + " must be ints, not " + py::type::of(value).attr("__name__").cast<std::string>());
    }
    const py::int_ number = py::reinterpret_steal<py::int_>(PyNumber_Index(value.ptr()));
    // An object's own __index__ may raise; that Python exception is passed on as it is.
    if (!number) throw py::error_already_set();
    int overflow = 0;
    const long long wide = PyLong_AsLongLongAndOverflow(number.ptr(), &overflow);
    TIntegerArgument argument{std::nullopt, py::str(number.ptr()).cast<std::string>()};
    if (overflow == 0) argument.value = wide;
    return argument;
}

std::vector<std::int64_t> SoupIndices(const py::iterable& soups) {
    std::vector<std::int64_t> indices;
    for (const py::handle soup : soups) {
        const TIntegerArgument index = IntegerArgument(soup, "soups");
        // No value means too far out on either side, and the sign tells which: 9223372036854775808
        // is reported as too big, while -9223372036854775809 falls through to the next message.
        if (!index.value && index.text.front() != '-') {
            RaiseValueError("a soup's index is at most " + std::to_string(INT64_MAX) + ", not " + index.text);
        }
        if (!index.value || *index.value < 0) RaiseValueError("a soup's index is 0 or more, not " + index.text);
        indices.push_back(*index.value);
    }
    return indices;
}
