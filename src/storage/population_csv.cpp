// SPDX-License-Identifier: GPL-3.0-or-later
#include "storage/population_csv.h"

void AppendPopulationCsv(std::string& text, std::int64_t first, std::span<const std::int32_t> populations) {
    std::int64_t generation = first;
    for (const std::int32_t population : populations) {
        text += std::to_string(generation++);
        text += ',';
        text += std::to_string(population);
        text += '\n';
    }
}
