// SPDX-License-Identifier: GPL-3.0-or-later
// Drawing by dragging, the selection and the edit commands that act on it:
// each change one step of the history, and none while a run owns the board.
#include <QComboBox>
#include <QDialogButtonBox>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QSpinBox>
#include <QTest>

#include "census/soup.h"
#include "command_fixture.h"
#include "engine/region_edits.h"
#include "engine/symmetric_fill.h"
#include "modal.h"
#include "platform/clipboard.h"
#include "view/status_text.h"

namespace {

using SelectionTest = WindowTest;

// A cell is five pixels wide and its first pixel belongs to the grid line, so adding 2 lands
// inside the cell: (10, 10) gives pixel (52, 52). Cells off the board work too, as a drag past the
// edge needs: row -7 gives -33.
QPoint CellPixel(std::int32_t x, std::int32_t y) { return QPoint(5 * x + 2, 5 * y + 2); }

// What the platform reports while a button is held down.
void DragTo(QWidget* screen, QPoint pixel, Qt::KeyboardModifiers keys = Qt::NoModifier) {
    // For a move, the changed button is Qt::NoButton, while Qt::LeftButton stands in the set of
    // buttons held. Without the held button this would be plain hovering and not a drag.
    QMouseEvent event(QEvent::MouseMove, QPointF(pixel), screen->mapToGlobal(QPointF(pixel)), Qt::NoButton,
                      Qt::LeftButton, keys);
    // The event is delivered before the call returns, so it may live on the stack.
    QApplication::sendEvent(screen, &event);
}

// Press on the first cell, through the others with the button held, release on the last.
void Drag(TForm1& form, const std::vector<Cell>& cells, Qt::KeyboardModifiers keys = Qt::NoModifier) {
    // The list must not be empty, since its first and last cells are read unchecked. The loop
    // below also sends a move to the pressed cell itself, which must not alter the outcome.
    QTest::mousePress(form.screen, Qt::LeftButton, keys, CellPixel(cells.front().first, cells.front().second));
    for (const auto& [x, y] : cells) DragTo(form.screen, CellPixel(x, y), keys);
    QTest::mouseRelease(form.screen, Qt::LeftButton, keys, CellPixel(cells.back().first, cells.back().second));
}

// The cells must lie on the board, because their index is used as it comes. The population is
// counted again from the result, so duplicates and cells that already have the value do no harm.
std::unique_ptr<TBoardState> WithCells(const TBoardState& board, const std::vector<Cell>& cells, std::int32_t value) {
    auto result = CopyOf(board);
    for (const auto& [x, y] : cells) result->cells[CellIndex(x, y)] = value;
    result->population = LiveCells(result->cells);
    return result;
}

TEST_F(SelectionTest, AStrokeFillsTheLineWithTheFirstCellsStateAsOneStep) {
    // The stroke will cross this live cell. It starts on a dead one, so it must draw throughout
    // and leave (12, 10) alive instead of toggling it.
    DrawCells({{12, 10}});
    const auto before = CopyOf(Board());
    // Pointer events far apart: the cells between are drawn all the same.
    Drag(*form, {{10, 10}, {14, 10}, {14, 13}});
    // Five cells along row 10, from column 10 to 14, and three more down column 14 make the 8
    // shown as the population.
    const auto drawn =
        WithCells(*before, {{10, 10}, {11, 10}, {12, 10}, {13, 10}, {14, 10}, {14, 11}, {14, 12}, {14, 13}}, cellAlive);
    EXPECT_TRUE(SameBoard(Board(), *drawn));
    EXPECT_TRUE(ShowsBoard(*drawn));
    EXPECT_EQ(PopulationText(), QStringLiteral("生物数 8"));
    EXPECT_EQ(form->xZahyo->Caption(), QStringLiteral("X=14"));
    // A stroke that starts on a live cell clears.
    Drag(*form, {{14, 13}, {14, 10}});
    // The cleared column takes the shared corner (14, 10) with it, which leaves the four cells
    // (10, 10) to (13, 10).
    EXPECT_TRUE(SameBoard(Board(), *WithCells(*drawn, {{14, 10}, {14, 11}, {14, 12}, {14, 13}}, cellDead)));
    // Two strokes, two undos: the first brings back the cleared column, the second takes away the
    // whole first stroke. A stroke recorded cell by cell would need more.
    form->Item(TCommandId::Undo)->Click();
    EXPECT_TRUE(SameBoard(Board(), *drawn));
    form->Item(TCommandId::Undo)->Click();
    EXPECT_TRUE(SameBoard(Board(), *before));
    EXPECT_TRUE(ShowsBoard(*before));
}

TEST_F(SelectionTest, ShiftDragSelectsAndEscOrAClickOutsideRemovesIt) {
    ShowWindow(); // keys reach the menus of a window on the screen
    DrawCells(Glider(6, 6));
    const auto before = CopyOf(Board());
    const QImage picture = form->screen->Picture();
    // The detour to (30, 40) must leave no trace: the box spans the pressed cell and the last one.
    // From 5 to 16 is 12 columns, from 5 to 12 is 8 rows.
    Drag(*form, {{5, 5}, {30, 40}, {16, 12}}, Qt::ShiftModifier);
    ASSERT_TRUE(form->Document().Selection());
    EXPECT_EQ(*form->Document().Selection(), (TCellRect{5, 5, 12, 8}));
    EXPECT_EQ(form->selectP->Caption(), QStringLiteral("選択 12 × 8"));
    // In pixels the box starts at 5 * 5 = 25 and measures 12 * 5 + 1 = 61 by 8 * 5 + 1 = 41; the
    // extra pixel takes in the closing grid line.
    EXPECT_EQ(form->screen->Frame(), QRect(25, 25, 61, 41));
    EXPECT_EQ(form->screen->Picture(), picture) << "the frame is drawn over the picture";
    EXPECT_TRUE(SameBoard(Board(), *before)) << "selecting changes no cell";
    EXPECT_TRUE(form->Item(TCommandId::DeleteOutside)->Available());

    QTest::keyClick(form.get(), Qt::Key_Escape);
    EXPECT_FALSE(form->Document().Selection());
    EXPECT_EQ(form->screen->Frame(), std::nullopt);
    EXPECT_TRUE(form->selectP->Caption().isEmpty());
    // A selection dragged past the board's edge stops at it.
    Drag(*form, {{90, 2}, {120, -7}}, Qt::ShiftModifier);
    // The end (120, -7) is held to (95, 0). The columns 90 to 95 make 6 and the rows 0 to 2 make
    // 3, and the corner kept is the upper left one although the drag went upwards.
    EXPECT_EQ(*form->Document().Selection(), (TCellRect{90, 0, 6, 3}));
    ClickPixel(5 * 50 + 2, 5 * 50 + 2); // outside: removes it, toggles nothing
    EXPECT_FALSE(form->Document().Selection());
    EXPECT_TRUE(SameBoard(Board(), *before));
    form->Item(TCommandId::SelectAll)->Click();
    EXPECT_EQ(form->selectP->Caption(), QStringLiteral("選択 96 × 96"));
}

TEST_F(SelectionTest, DraggingInsideTheSelectionMovesItsCellsUpToTheEdgeAsOneStep) {
    DrawCells(Glider(10, 10));
    const auto before = CopyOf(Board());
    form->Document().Select({10, 10, 3, 3});
    // The box is grabbed at its middle cell, not at its corner, so the distance dragged counts and
    // not the pointer's position. The last point lies far off the board to the right.
    Drag(*form, {{11, 11}, {20, 15}, {200, 16}});
    // The pointer went 189 columns and 5 rows. A box 3 wide can start no further right than 96 - 3
    // = 93, so it moves 83 columns, while the 5 rows are taken in full.
    EXPECT_EQ(*form->Document().Selection(), (TCellRect{93, 15, 3, 3}));
    auto moved = CopyOf(*before);
    MoveRegion(*moved, {10, 10, 3, 3}, 83, 5);
    EXPECT_TRUE(SameBoard(Board(), *moved));
    EXPECT_TRUE(ShowsBoard(*moved));
    form->Item(TCommandId::Undo)->Click();
    EXPECT_TRUE(SameBoard(Board(), *before));
    EXPECT_TRUE(ShowsBoard(*before));
}

// A menu item paired with the engine call it should amount to. The test applies the call to a copy
// of the board and clicks the item on the real one, so it checks that the command reaches the
// right edit with the right box.
struct BoxCommand {
    const char* name;
    TMenuItem* item;
    std::function<void(TBoardState&, const TCellRect&)> expect;
};

// Each command on a selection around one of two gliders: the other stays.
TEST_F(SelectionTest, EachBoxCommandActsOnTheSelectionAsOneStep) {
    const BoxCommand commands[] = {
        {"cut", form->Item(TCommandId::Cut), [](TBoardState& b, const TCellRect& r) { ClearInside(b, r); }},
        {"delete", form->Item(TCommandId::Delete), [](TBoardState& b, const TCellRect& r) { ClearInside(b, r); }},
        {"delete outside", form->Item(TCommandId::DeleteOutside),
         [](TBoardState& b, const TCellRect& r) { ClearOutside(b, r); }},
        {"turn right", form->Item(TCommandId::RotateRight),
         [](TBoardState& b, const TCellRect& r) { TransformRegion(b, r, TTransform::RotateRight); }},
        {"turn left", form->Item(TCommandId::RotateLeft),
         [](TBoardState& b, const TCellRect& r) { TransformRegion(b, r, TTransform::RotateLeft); }},
        {"mirror", form->Item(TCommandId::FlipLeftRight),
         [](TBoardState& b, const TCellRect& r) { TransformRegion(b, r, TTransform::FlipLeftRight); }},
        {"upside down", form->Item(TCommandId::FlipUpDown),
         [](TBoardState& b, const TCellRect& r) { TransformRegion(b, r, TTransform::FlipUpDown); }},
        {"move up", form->MenuUp, [](TBoardState& b, const TCellRect& r) { MoveRegion(b, r, 0, -1); }},
    };
    DrawCells(Concat(Glider(10, 10), Glider(50, 50)));
    // Columns 9 to 13 and rows 10 to 12. The box is wider than it is high, so that a turn changes
    // its shape, and there is free space around it for the turned 3 x 5 box and for the move up.
    const TCellRect rect{9, 10, 5, 3};
    for (const BoxCommand& c : commands) {
        SCOPED_TRACE(c.name);
        // Selected anew in each pass, because a command may leave another selection behind: a turn
        // makes the 5 x 3 box 3 x 5.
        form->Document().Select(rect);
        const auto before = CopyOf(Board());
        auto expected = CopyOf(*before);
        c.expect(*expected, rect);
        const std::size_t steps = form->History().UndoCount();
        c.item->Click();
        EXPECT_TRUE(SameBoard(Board(), *expected));
        EXPECT_TRUE(ShowsBoard(*expected));
        EXPECT_EQ(form->History().UndoCount(), steps + 1);
        // Besides proving that one undo is enough, this puts both gliders back for the next
        // command in the table.
        form->Item(TCommandId::Undo)->Click();
        EXPECT_TRUE(SameBoard(Board(), *before));
    }
    // Without a selection the turn is about the live cells' box.
    form->Document().Deselect();
    // The last undo left both gliders on the board, so there is a live box to dereference below.
    // It reaches from 10 to 52 both ways, 43 x 43 cells.
    const auto before = CopyOf(Board());
    auto expected = CopyOf(*before);
    TransformRegion(*expected, *LiveBox(before->cells), TTransform::RotateRight);
    form->Item(TCommandId::RotateRight)->Click();
    EXPECT_TRUE(SameBoard(Board(), *expected));
}

TEST_F(SelectionTest, ACommandThatWouldLoseALiveCellSaysSoAndChangesNothing) {
    // Turned about its middle, the 5 x 1 box would stand in column 2 from row -2 to row 2, and one
    // of the two end cells would land above the board.
    DrawCells({{0, 0}, {4, 0}});
    form->Document().Select({0, 0, 5, 1});
    const auto before = CopyOf(Board());
    const std::size_t steps = form->History().UndoCount();
    SeenBox seen;
    // The answer is set up before the click, since the click does not return until the box is
    // closed. TakeModalSeen then makes sure that a box came at all.
    AnswerInTurn({RecordAndClick(seen, QStringLiteral("OK"))});
    form->Item(TCommandId::RotateRight)->Click();
    ASSERT_TRUE(TakeModalSeen());
    EXPECT_EQ(seen.text, QStringLiteral("生きたセルが盤の外へ出てしまうため、実行しませんでした。"));
    EXPECT_TRUE(SameBoard(Board(), *before));
    EXPECT_EQ(form->History().UndoCount(), steps);
}

// The turned box must lie on the board, at the walls and on the torus alike:
// a box clipped to the board would turn back about another centre.
TEST_F(SelectionTest, TurningRightThenLeftGivesBackTheBoardAndTheSelectionOrIsRefused) {
    // This block sits in the middle of the 10 x 2 box selected first. Turning that box would map
    // the block onto itself, so no live cell would leave, and the refusal must name the range and
    // not a lost cell.
    DrawCells({{44, 0}, {45, 0}, {44, 1}, {45, 1}});
    for (const TTopology topology : {TTopology::Wall, TTopology::Torus}) {
        SCOPED_TRACE(TopologyName(topology));
        form->Document().SetTopology(topology);
        const auto before = CopyOf(Board());
        const std::size_t steps = form->History().UndoCount();
        // Along the top edge: turned, the 2 x 10 box would reach four rows above it.
        form->Document().Select({40, 0, 10, 2});
        SeenBox seen;
        AnswerInTurn({RecordAndClick(seen, QStringLiteral("OK"))});
        form->Item(TCommandId::RotateRight)->Click();
        ASSERT_TRUE(TakeModalSeen());
        EXPECT_EQ(seen.text, QStringLiteral("回転した範囲が盤の外へはみ出してしまうため、実行しませんでした。"));
        EXPECT_TRUE(SameBoard(Board(), *before));
        EXPECT_EQ(form->selectP->Caption(), QStringLiteral("選択 10 × 2"));
        EXPECT_EQ(form->History().UndoCount(), steps);
        // A box that fits once turned, at the edge too, comes back whole.
        for (const TCellRect& rect : {TCellRect{42, 0, 4, 7}, TCellRect{36, 0, 10, 10}}) {
            // The 4 x 7 box has its middle between two cells once turned, so its place is rounded,
            // and turning back must undo that rounding. The 10 x 10 box keeps its place, and the
            // block in its corner goes to another corner.
            form->Document().Select(rect);
            EXPECT_TRUE(OpensNoDialog([&] { form->Item(TCommandId::RotateRight)->Click(); }));
            EXPECT_EQ(form->selectP->Caption(), SelectionSizeText(rect.height, rect.width));
            // Guards against a turn that does nothing, which would pass the checks after turning
            // back.
            EXPECT_FALSE(SameBoard(Board(), *before));
            form->Item(TCommandId::RotateLeft)->Click();
            EXPECT_EQ(form->Document().Selection(), std::optional(rect));
            EXPECT_TRUE(SameBoard(Board(), *before));
            EXPECT_TRUE(ShowsBoard(*before));
        }
        // Two boxes, each turned right and then left, make four steps. The refused turn before
        // them added none.
        EXPECT_EQ(form->History().UndoCount(), steps + 4);
    }
}

// "移動" without a selection moves the whole board: the torus wraps it, the
// walls lose what leaves (one step either way); with a selection a live cell
// that would leave stops it on both.
TEST_F(SelectionTest, MovingTheWholeBoardWrapsOnTheTorusAndLosesTheEdgeAtTheWalls) {
    // Two opposite corners and one cell well inside. Each direction pushes exactly one corner over
    // the edge: up and left (0, 0), right and down (95, 95). So two cells stay at the walls and
    // three on the torus.
    const std::vector<Cell> cells = {{0, 0}, {95, 95}, {40, 7}};
    DrawCells(cells);
    struct Direction {
        const char* name;
        TMenuItem* TForm1::*item;
        std::int32_t dx, dy;
    };
    const Direction directions[] = {{"up", &TForm1::MenuUp, 0, -1},
                                    {"right", &TForm1::MenuRight, 1, 0},
                                    {"down", &TForm1::MenuDown, 0, 1},
                                    {"left", &TForm1::MenuLeft, -1, 0}};
    for (const TTopology topology : {TTopology::Wall, TTopology::Torus}) {
        form->Document().SetTopology(topology);
        const auto before = CopyOf(Board());
        for (const Direction& d : directions) {
            SCOPED_TRACE(std::string(TopologyName(topology)) + " " + d.name);
            std::vector<Cell> moved;
            for (const auto& [x, y] : cells) {
                // The 96 is added first because the remainder of a negative number is negative in
                // C++: for x = 0 and dx = -1 it gives 95 % 96 = 95, and for 95 + 1 it gives 192 %
                // 96 = 0.
                const std::int32_t toX = topology == TTopology::Torus ? (x + d.dx + 96) % 96 : x + d.dx;
                const std::int32_t toY = topology == TTopology::Torus ? (y + d.dy + 96) % 96 : y + d.dy;
                if (IsOnBoard(toX, toY)) moved.emplace_back(toX, toY);
            }
            EXPECT_EQ(moved.size(), topology == TTopology::Torus ? 3U : 2U);
            // The old places are cleared before the new ones are set. The other way round, a cell
            // moved onto an old place would be wiped out.
            const auto expected = WithCells(*WithCells(*before, cells, cellDead), moved, cellAlive);
            const std::size_t steps = form->History().UndoCount();
            EXPECT_TRUE(OpensNoDialog([&] { (form.get()->*d.item)->Click(); }));
            EXPECT_TRUE(SameBoard(Board(), *expected));
            EXPECT_TRUE(ShowsBoard(*expected));
            EXPECT_EQ(form->History().UndoCount(), steps + 1);
            form->Item(TCommandId::Undo)->Click();
            EXPECT_TRUE(SameBoard(Board(), *before));
        }
        // The box ends at the corner (95, 95), where a live cell stands, so one step to the right
        // would take that cell off the board.
        form->Document().Select({90, 90, 6, 6});
        SeenBox seen;
        AnswerInTurn({RecordAndClick(seen, QStringLiteral("OK"))});
        form->MenuRight->Click();
        ASSERT_TRUE(TakeModalSeen());
        EXPECT_EQ(seen.text, QStringLiteral("生きたセルが盤の外へ出てしまうため、実行しませんでした。"));
        EXPECT_TRUE(SameBoard(Board(), *before));
        // Without this the next topology's moves would act on the box instead of the whole board.
        form->Document().Deselect();
    }
}

TEST_F(SelectionTest, CutThenPasteElsewhereUnderEachMode) {
    ShowWindow();
    DrawCells(Concat(Glider(10, 10), {{40, 40}, {41, 40}}));
    form->Document().Select({10, 10, 3, 3});
    QTest::keyClick(form.get(), Qt::Key_X, Qt::ControlModifier);
    // The two cells at (40, 40) and (41, 40) lie outside the cut box and stay.
    EXPECT_EQ(Board().population, 2);
    EXPECT_TRUE(ClipboardText().contains(QStringLiteral("x = 3, y = 3")));
    const auto before = CopyOf(Board());
    // The glider's box lands on (40, 40)..(42, 42) over the two live cells.
    struct Mode {
        // The place in kPasteModeIds, followed by the cells that must be alive after the paste.
        int index;
        std::vector<Cell> live;
    };
    const std::vector<Cell> glider = Glider(40, 40);
    // The glider has (41, 40) in common with the board, while (40, 40) is alive on the board
    // alone. Mode 0 keeps both, 6 cells; mode 1 lets the glider's dead cells clear (40, 40),
    // leaving 5; mode 2 drops the common cell; mode 3 keeps nothing else.
    const Mode modes[] = {
        {0, Concat(glider, {{40, 40}})},
        {1, glider},
        {2, {{40, 40}, {42, 41}, {40, 42}, {41, 42}, {42, 42}}},
        {3, {{41, 40}}},
    };
    for (const Mode& mode : modes) {
        SCOPED_TRACE(mode.index);
        form->Item(kPasteModeIds[static_cast<std::size_t>(mode.index)])->Click();
        EXPECT_TRUE(form->Item(kPasteModeIds[static_cast<std::size_t>(mode.index)])->Checked());
        // The paste puts the upper left corner of its box on the cell under the pointer, so the
        // pointer is placed first.
        MovePointer(CellPixel(40, 40));
        QTest::keyClick(form.get(), Qt::Key_V, Qt::ControlModifier);
        const auto expected = WithCells(*EmptyBoard(), mode.live, cellAlive);
        EXPECT_TRUE(SameCells(Board().cells, expected->cells));
        // Puts the two cells back, so that each mode meets the same board.
        form->Item(TCommandId::Undo)->Click();
        EXPECT_TRUE(SameBoard(Board(), *before));
    }
}

// Fills the dialog's fields and presses Enter.
std::function<void(QWidget*)> FillIn(std::function<void(QWidget*)> set) {
    // The function is copied into the closure, because it runs when the dialog opens, after FillIn
    // has returned.
    return [set](QWidget* dialog) {
        set(dialog);
        // Enter accepts the dialog; until it closes, the click that opened it does not return.
        PressKey(dialog, Qt::Key_Return);
    };
}

TEST_F(SelectionTest, TheFillDialogFillsWithItsSymmetryAgainForTheSameSeedOrPlacesASoup) {
    form->Document().Select({20, 30, 9, 9});
    AnswerInTurn({FillIn([](QWidget* dialog) {
        dialog->findChild<QComboBox*>(QStringLiteral("symmetry"))->setCurrentIndex(7); // D8
        dialog->findChild<QLineEdit*>(QStringLiteral("seed"))->setText(QStringLiteral("42"));
    })});
    form->Item(TCommandId::Fill)->Click();
    ASSERT_TRUE(TakeModalSeen());
    // Copying the board and killing its cells gives a blank one to fill. The same box, density,
    // symmetry and seed must then produce the same cells as the dialog did; 50 is the density it
    // starts with.
    auto expected = CopyOf(Board());
    expected->cells.fill(cellDead);
    FillRandom(*expected, {20, 30, 9, 9}, {50, TSymmetry::D8, 42});
    EXPECT_TRUE(SameCells(Board().cells, expected->cells));
    EXPECT_TRUE(ShowsBoard(*expected));
    EXPECT_EQ(form->History().UndoCount(), 1U);

    // Enter alone: the defaults, 50 % and no symmetry, with the seed proposed.
    form->Document().Deselect();
    QString proposed;
    AnswerInTurn({FillIn([&](QWidget* dialog) {
        // The proposed seed is not known beforehand, so it is read before Enter and the fill is
        // repeated with it. With nothing selected, the fill covers the whole board.
        proposed = dialog->findChild<QLineEdit*>(QStringLiteral("seed"))->text();
        EXPECT_EQ(dialog->findChild<QSpinBox*>(QStringLiteral("density"))->value(), 50);
    })});
    form->Item(TCommandId::Fill)->Click();
    ASSERT_TRUE(TakeModalSeen());
    FillRandom(*expected, kWholeBoard, {50, TSymmetry::None, proposed.toULongLong()});
    EXPECT_TRUE(SameCells(Board().cells, expected->cells));

    AnswerInTurn({FillIn([](QWidget* dialog) {
        // The soup replaces what the fills left: the cells must be exactly those of soup 7, with
        // nothing of the earlier board showing through.
        dialog->findChild<QRadioButton*>(QStringLiteral("soup"))->setChecked(true);
        dialog->findChild<QLineEdit*>(QStringLiteral("index"))->setText(QStringLiteral("7"));
    })});
    form->Item(TCommandId::Fill)->Click();
    ASSERT_TRUE(TakeModalSeen());
    EXPECT_TRUE(SameCells(Board().cells, MakeSoup("zoltemia", 7)->cells));
    EXPECT_EQ(Board().generation, 0);

    // A density of 0 typed in is taken: a fill of nothing empties the box.
    AnswerInTurn({FillIn([](QWidget* dialog) {
        auto* density = dialog->findChild<QSpinBox*>(QStringLiteral("density"));
        // Selecting the old text first makes the typed 0 replace the 50 instead of joining it.
        density->selectAll();
        QTest::keyClicks(density, QStringLiteral("0"));
    })});
    form->Item(TCommandId::Fill)->Click();
    ASSERT_TRUE(TakeModalSeen());
    EXPECT_EQ(LiveCells(Board().cells), 0);
}

TEST_F(SelectionTest, NoBoxCommandWhileARunOwnsTheBoard) {
    DrawCells(Glider(10, 10));
    // With a box selected, a command found unavailable below owes it to the run and not to a
    // missing selection.
    form->Document().Select({9, 9, 5, 5});
    form->CtrButton->click();
    // Seeing generation 2 proves that the run has really taken the board before the items are
    // looked at.
    ASSERT_TRUE(WaitForShownGeneration(2));
    for (TMenuItem* item :
         {form->Item(TCommandId::Cut), form->Item(TCommandId::Delete), form->Item(TCommandId::DeleteOutside),
          form->Item(TCommandId::SelectAll), form->Item(TCommandId::Deselect), form->Item(TCommandId::RotateRight),
          form->Item(TCommandId::RotateLeft), form->Item(TCommandId::FlipLeftRight), form->Item(TCommandId::FlipUpDown),
          form->Item(TCommandId::Fill), form->Item(TCommandId::PasteMode)}) {
        EXPECT_FALSE(item->Available()) << item->Caption().toStdString();
    }
    // The same button stops the run. The board comes back some time later, so the test waits for
    // it before it expects the commands again.
    form->CtrButton->click();
    ASSERT_TRUE(WaitForHandBack());
    EXPECT_TRUE(form->Item(TCommandId::RotateRight)->Available());
}

} // namespace
