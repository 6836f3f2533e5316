// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <algorithm>
#include <cmath>

// A round step (1, 2 or 5 times a power of ten, at least 1) giving about
// `count` ticks over `range`: for the axes of the population charts.
inline double TickStep(double range, int count) {
    const double raw = std::max(range, 1.0) / count;
    const double magnitude = std::pow(10.0, std::floor(std::log10(raw)));
    for (const double factor : {1.0, 2.0, 5.0})
        if (raw <= factor * magnitude) return std::max(1.0, factor * magnitude);
    return std::max(1.0, 10 * magnitude);
}
