// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <array>
#include <cstdint>
#include <optional>

#include <QString>

#include "engine/fate.h"

// Status texts: a label followed by the number in plain decimal.
QString PopulationText(std::int32_t population); // "生物数 " + n
QString GenerationText(std::int32_t generation); // "世代 " + n
QString PointerXText(std::int32_t column);       // "X=" + n, n alone left out off the board
QString PointerYText(std::int32_t row);          // "Y=" + n, n alone left out off the board
// "選択 " + width + " × " + height.
QString SelectionSizeText(std::int32_t width, std::int32_t height);
// "全滅", "静止" or "周期 " + period once the fate is known; empty for None.
QString FateText(const TFate& fate);

// One of those texts for a panel that is given a new number generation after
// generation. The panel keeps the text it was last given, so the next number
// goes into the other of two buffers, written in place without allocating.
class TNumberText {
public:
    explicit TNumberText(const QString& label);

    // The label followed by `number`: the same object as the last time while
    // the number stays the same.
    const QString& operator()(std::int32_t number);

private:
    std::array<QString, 2> texts_;
    std::size_t current_ = 0;
    std::optional<std::int32_t> number_;
    qsizetype labelSize_;
};
