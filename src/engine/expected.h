// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <utility>
#include <variant>

// A value or the reason there is none, for operations whose failure is part of
// their normal use (reading outside input). Shaped like C++23's std::expected.
template <class T, class E> class TExpected {
public:
    TExpected(T value) : content_(std::in_place_index<0>, std::move(value)) {}
    TExpected(E error) : content_(std::in_place_index<1>, std::move(error)) {}

    bool has_value() const { return content_.index() == 0; }
    explicit operator bool() const { return has_value(); }

    T& value() { return std::get<0>(content_); }
    const T& value() const { return std::get<0>(content_); }
    T& operator*() { return value(); }
    const T& operator*() const { return value(); }
    T* operator->() { return &value(); }
    const T* operator->() const { return &value(); }

    const E& error() const { return std::get<1>(content_); }

private:
    std::variant<T, E> content_;
};
