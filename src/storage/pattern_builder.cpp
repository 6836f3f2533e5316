// SPDX-License-Identifier: GPL-3.0-or-later
#include "storage/pattern_builder.h"

#include <algorithm>

void TPatternBuilder::Declare(std::int64_t width, std::int64_t height) {
    width_ = std::max(width_, std::min(width, kLimit));
    height_ = std::max(height_, std::min(height, kLimit));
}

void TPatternBuilder::AddLive(std::int64_t x, std::int64_t y, std::int64_t run) {
    if (run <= 0) return;
    width_ = std::max(width_, AddCapped(x, run));
    height_ = std::max(height_, AddCapped(y, 1));
    if (y >= kBoardSide) return;
    const std::int64_t end = std::min<std::int64_t>(AddCapped(x, run), kBoardSide);
    for (std::int64_t column = x; column < end; ++column) {
        pattern_.SetAlive(static_cast<std::int32_t>(column), static_cast<std::int32_t>(y));
    }
}

TExpected<TPattern, TPatternError> TPatternBuilder::Finish() {
    if (width_ > kBoardSide || height_ > kBoardSide) {
        TPatternError error;
        error.code = TPatternErrorCode::TooLarge;
        error.width = width_;
        error.height = height_;
        return error;
    }
    pattern_.width = static_cast<std::int32_t>(width_);
    pattern_.height = static_cast<std::int32_t>(height_);
    return std::move(pattern_);
}
