// SPDX-License-Identifier: GPL-3.0-or-later
// Drawing on the board with the mouse, and the pointer position texts.
#include <optional>

#include <QApplication>
#include <QMouseEvent>
#include <QTest>

#include "command_fixture.h"

namespace {

using MouseTest = WindowTest;

struct PressCase {
    const char* name;
    Qt::MouseButton button;
    Qt::KeyboardModifiers keys;
    QPoint pixel;
    std::optional<Cell> cell; // none: the press lies off the board
};

// Every button and modifier toggles alike; a grid pixel belongs to the cell
// right of or below it; pixel 480 is off the board.
const PressCase kPresses[] = {
    {"left at pixel 0", Qt::LeftButton, Qt::NoModifier, {0, 0}, Cell{0, 0}},
    {"right at pixel 0", Qt::RightButton, Qt::NoModifier, {0, 0}, Cell{0, 0}},
    {"middle at pixel 0", Qt::MiddleButton, Qt::NoModifier, {0, 0}, Cell{0, 0}},
    {"left with shift and ctrl", Qt::LeftButton, Qt::ShiftModifier | Qt::ControlModifier, {12, 33}, Cell{2, 6}},
    {"right on a grid line", Qt::RightButton, Qt::AltModifier, {5, 10}, Cell{1, 2}},
    {"middle in the last cell", Qt::MiddleButton, Qt::NoModifier, {479, 479}, Cell{95, 95}},
    {"left on the last column", Qt::LeftButton, Qt::NoModifier, {480, 7}, std::nullopt},
    {"right on the last row", Qt::RightButton, Qt::NoModifier, {7, 480}, std::nullopt},
    {"middle on the corner", Qt::MiddleButton, Qt::NoModifier, {480, 480}, std::nullopt},
};

TEST_F(MouseTest, EveryButtonTogglesTheCellUnderThePixel) {
    DrawCells({{50, 50}}); // so that a wrong count shows
    for (const PressCase& press : kPresses) {
        SCOPED_TRACE(press.name);
        const auto before = CopyOf(Board());
        const QString generationText = GenerationText();

        ClickPixel(press.pixel.x(), press.pixel.y(), press.button, press.keys);
        auto expected = CopyOf(*before);
        if (press.cell) {
            expected->cells[CellIndex(press.cell->first, press.cell->second)] = cellAlive;
            expected->population = before->population + 1;
        }
        EXPECT_TRUE(SameBoard(Board(), *expected));
        EXPECT_TRUE(ShowsBoard(*expected));
        EXPECT_EQ(PopulationText(), QStringLiteral("生物数 %1").arg(expected->population));
        EXPECT_EQ(GenerationText(), generationText);

        // The same press again takes the cell back.
        ClickPixel(press.pixel.x(), press.pixel.y(), press.button, press.keys);
        EXPECT_TRUE(SameBoard(Board(), *before));
        EXPECT_TRUE(ShowsBoard(*before));
        EXPECT_EQ(PopulationText(), QStringLiteral("生物数 %1").arg(before->population));
    }
}

TEST_F(MouseTest, DoubleClickTogglesTwice) {
    DrawCells({{10, 10}});
    const auto before = CopyOf(Board());
    for (const Qt::MouseButton button : {Qt::LeftButton, Qt::RightButton}) {
        // What the platform delivers for a double click: press, release, double-click press, release.
        const QPoint at(5 * 20 + 3, 5 * 30 + 3);
        QTest::mousePress(form->screen, button, Qt::NoModifier, at);
        QTest::mouseRelease(form->screen, button, Qt::NoModifier, at);
        QTest::mouseDClick(form->screen, button, Qt::NoModifier, at);
        QTest::mouseRelease(form->screen, button, Qt::NoModifier, at);
        EXPECT_TRUE(SameBoard(Board(), *before));
        EXPECT_TRUE(ShowsBoard(*before));
        EXPECT_EQ(PopulationText(), QStringLiteral("生物数 1"));
    }
}

// Past the last cell (the picture's last grid line) a coordinate is left blank.
TEST_F(MouseTest, PointerTextsFollowThePointerOverTheCells) {
    ShowWindow();
    struct Move {
        QPoint pixel;
        const char* x;
        const char* y;
    };
    const Move moves[] = {
        {{0, 0}, "X=0", "Y=0"},       {{4, 9}, "X=0", "Y=1"},  {{5, 5}, "X=1", "Y=1"},
        {{479, 240}, "X=95", "Y=48"}, {{480, 3}, "X=", "Y=0"}, {{480, 480}, "X=", "Y="},
    };
    for (const Move& move : moves) {
        MovePointer(move.pixel);
        EXPECT_EQ(form->xZahyo->Caption(), QString::fromUtf8(move.x)) << move.pixel.x() << "," << move.pixel.y();
        EXPECT_EQ(form->yZahyo->Caption(), QString::fromUtf8(move.y)) << move.pixel.x() << "," << move.pixel.y();
    }
    EXPECT_EQ(Board().population, 0) << "moving toggles nothing";
}

// Dragged past an edge, the coordinate beyond it is left blank: never one off the board.
TEST_F(MouseTest, DraggingOffThePictureShowsNoCellBeyondTheEdgeAndTogglesNothingMore) {
    const QPoint start(12, 12); // cell (2, 2)
    QTest::mousePress(form->screen, Qt::LeftButton, Qt::NoModifier, start);
    struct Move {
        QPoint pixel;
        const char* x;
        const char* y;
    };
    const Move moves[] = {
        {{-1, 12}, "X=", "Y=2"},  {{-3, 12}, "X=", "Y=2"},  {{-5, 12}, "X=", "Y=2"},
        {{-6, 12}, "X=", "Y=2"},  {{12, -1}, "X=2", "Y="},  {{-5, -5}, "X=", "Y="},
        {{-10, -11}, "X=", "Y="}, {{500, 12}, "X=", "Y=2"}, {{12, 481}, "X=2", "Y="},
    };
    for (const Move& move : moves) {
        // While the button is held the platform keeps reporting the pointer to
        // the picture, wherever it is.
        QMouseEvent event(QEvent::MouseMove, QPointF(move.pixel), form->screen->mapToGlobal(QPointF(move.pixel)),
                          Qt::NoButton, Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(form->screen, &event);
        EXPECT_EQ(form->xZahyo->Caption(), QString::fromUtf8(move.x)) << move.pixel.x() << "," << move.pixel.y();
        EXPECT_EQ(form->yZahyo->Caption(), QString::fromUtf8(move.y)) << move.pixel.x() << "," << move.pixel.y();
    }
    QTest::mouseRelease(form->screen, Qt::LeftButton, Qt::NoModifier, QPoint(-3, 12));

    auto expected = EmptyBoard();
    expected->rules = Board().rules;
    expected->cells[CellIndex(2, 2)] = cellAlive;
    expected->population = 1;
    EXPECT_TRUE(SameBoard(Board(), *expected)) << "only the cell first pressed is toggled";
    EXPECT_TRUE(ShowsBoard(*expected));
}

TEST_F(MouseTest, PressDuringARunChangesNothingWhileThePointerTextsFollow) {
    ShowWindow();
    SelectAll(ruleKeep); // the picture stands still while the run goes on
    DrawCells({{3, 3}, {40, 41}});
    const auto before = CopyOf(Board());

    form->CtrButton->click();
    ASSERT_TRUE(WaitForShownGeneration(3));
    for (const Qt::MouseButton button : {Qt::LeftButton, Qt::RightButton, Qt::MiddleButton}) {
        ClickPixel(5 * 3 + 2, 5 * 3 + 2, button);   // a live cell
        ClickPixel(5 * 60 + 2, 5 * 70 + 2, button); // a dead one
    }
    EXPECT_TRUE(ShowsBoard(*before)) << "a press during a run paints nothing";
    MovePointer(QPoint(5 * 60 + 2, 5 * 70 + 2));
    EXPECT_EQ(form->xZahyo->Caption(), QStringLiteral("X=60"));
    EXPECT_EQ(form->yZahyo->Caption(), QStringLiteral("Y=70"));

    const int shown = ShownGeneration();
    ASSERT_TRUE(WaitForShownGeneration(shown + 2));
    EXPECT_TRUE(ShowsBoard(*before));
    EXPECT_EQ(PopulationText(), QStringLiteral("生物数 2"));

    form->CtrButton->click();
    // Between the stop and the hand-back presses are still ignored.
    ClickPixel(5 * 60 + 2, 5 * 70 + 2);
    ASSERT_TRUE(WaitForHandBack());
    EXPECT_TRUE(SameCells(Board().cells, before->cells));
    EXPECT_EQ(Board().population, 2);
    EXPECT_TRUE(ShowsBoard(*before));

    // Once the board is back, presses toggle again.
    ClickPixel(5 * 60 + 2, 5 * 70 + 2);
    EXPECT_EQ(Board().cells[CellIndex(60, 70)], cellAlive);
    EXPECT_EQ(PopulationText(), QStringLiteral("生物数 3"));
}

} // namespace
