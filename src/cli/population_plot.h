// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "engine/fate.h"

// The population of generations 0 to N, with the fate when its repeat lies
// within them.
struct TPopulationSeries {
    std::vector<std::int32_t> populations;
    std::optional<TFate> fate;
};

// generation,population lines under that header.
std::string PopulationCsv(const TPopulationSeries& series);

// A line chart with labelled axes, T and T + P marked. Text needs a
// QGuiApplication; these make one on the offscreen platform if there is none.
std::string PopulationPng(const TPopulationSeries& series, const std::string& title);
std::string PopulationSvg(const TPopulationSeries& series, const std::string& title);
