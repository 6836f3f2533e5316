// SPDX-License-Identifier: GPL-3.0-or-later
// The status texts that a run rewrites generation after generation.
#include <cstdint>
#include <limits>
#include <set>

#include <QLabel>
#include <gtest/gtest.h>

#include "qstring_print.h"
#include "view/status_text.h"

namespace {

TEST(NumberText, IsTheLabelFollowedByThePlainDecimalNumber) {
    TNumberText text(QStringLiteral("世代 "));
    const std::int32_t numbers[] = {
        0, 7, -1, 1234567, std::numeric_limits<std::int32_t>::max(), std::numeric_limits<std::int32_t>::min(), 42};
    for (const std::int32_t number : numbers) {
        EXPECT_EQ(text(number), QStringLiteral("世代 ") + QString::number(number));
        EXPECT_EQ(text(number), GenerationText(number)) << "asked twice";
    }
}

// A panel keeps the text it was last given; the buffers still never have to
// move, so a run's texts cost no allocation.
TEST(NumberText, WritesInPlaceWhileAPanelHoldsTheLastText) {
    TNumberText text(QStringLiteral("生物数 "));
    QLabel panel;
    std::set<const QChar*> buffers;
    for (std::int32_t number = 0; number < 200; ++number) {
        const QString& shown = text(number % 3 == 0 ? number - 1 : number); // some numbers repeat
        panel.setText(shown);
        buffers.insert(shown.constData());
        ASSERT_EQ(panel.text(), PopulationText(number % 3 == 0 ? number - 1 : number));
    }
    EXPECT_EQ(buffers.size(), 2U);
}

} // namespace
