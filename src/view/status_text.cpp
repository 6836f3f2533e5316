// SPDX-License-Identifier: GPL-3.0-or-later
#include "view/status_text.h"

#include <charconv>
#include <limits>

#include "engine/board_state.h"

QString PopulationText(std::int32_t population) { return QStringLiteral("生物数 ") + QString::number(population); }

QString GenerationText(std::int32_t generation) { return QStringLiteral("世代 ") + QString::number(generation); }

namespace {

// Off the board's cells (dragged past an edge, or on the picture's last grid
// line) the coordinate is left blank rather than naming a cell that is not there.
QString OnBoard(std::int32_t coordinate) {
    return coordinate >= 0 && coordinate < kBoardSide ? QString::number(coordinate) : QString();
}

} // namespace

QString PointerXText(std::int32_t column) { return QStringLiteral("X=") + OnBoard(column); }

QString PointerYText(std::int32_t row) { return QStringLiteral("Y=") + OnBoard(row); }

QString SelectionSizeText(std::int32_t width, std::int32_t height) {
    return QStringLiteral("選択 %1 × %2").arg(width).arg(height);
}

QString FateText(const TFate& fate) {
    switch (fate.kind) {
    case TFateKind::None:
        break;
    case TFateKind::Dies:
        return QStringLiteral("全滅");
    case TFateKind::Still:
        return QStringLiteral("静止");
    case TFateKind::Oscillates:
        return QStringLiteral("周期 ") + QString::number(fate.period);
    }
    return {};
}

namespace {

// A minus sign and ten digits.
constexpr int kNumberChars = std::numeric_limits<std::int32_t>::digits10 + 2;

} // namespace

TNumberText::TNumberText(const QString& label) : labelSize_(label.size()) {
    for (QString& text : texts_) {
        text = label;
        text.reserve(labelSize_ + kNumberChars); // a buffer of its own, never shared with the label
    }
}

const QString& TNumberText::operator()(std::int32_t number) {
    if (number_ == number) {
        return texts_[current_];
    }
    number_ = number;
    current_ = 1 - current_;
    std::array<char, kNumberChars> digits{};
    const auto end = std::to_chars(digits.data(), digits.data() + digits.size(), number).ptr;
    QString& text = texts_[current_];
    text.resize(labelSize_ + (end - digits.data()));
    QChar* out = text.data() + labelSize_;
    for (const char* digit = digits.data(); digit != end; ++digit) {
        *out++ = QLatin1Char(*digit);
    }
    return text;
}
