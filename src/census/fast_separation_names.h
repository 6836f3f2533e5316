// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <cstddef>
#include <string>
#include <unordered_map>
#include <vector>

#include "engine/apgcode.h"

// The apgcodes of the clusters the census's fast object separation finds,
// kept from soup to soup: a name depends only on the shapes of the phases,
// each wherever it lies, not on their order (every phase in every
// orientation is tried), so the same oscillator met in another phase or
// place is named once.
class TCycleNames {
public:
    // The name of a cluster whose cells, column by column, in its first
    // `own` phases are `phases`.
    const std::string& Name(const std::vector<std::vector<TCellPoint>>& phases, std::size_t own);

private:
    std::vector<std::string> shapes_;
    std::vector<TPhaseCells> spans_;
    std::string key_;
    std::unordered_map<std::string, std::string> names_;
    std::size_t keyBytes_ = 0;
};
