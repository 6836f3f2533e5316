// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <string_view>

// Populations as comma-separated numbers, one generation a line, under the
// header below; what `zoltemia-cli plot` and the window's graph write.
inline constexpr std::string_view kPopulationCsvHeader = "generation,population\n";

// Appends the lines of consecutive generations, the first of them `first`.
void AppendPopulationCsv(std::string& text, std::int64_t first, std::span<const std::int32_t> populations);
