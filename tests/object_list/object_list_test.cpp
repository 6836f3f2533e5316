// SPDX-License-Identifier: GPL-3.0-or-later
// "物体一覧": where its menu item sits, the rows it lists for a board on its
// cycle, what it says before the fate is known and during a run, and the
// cells a picked row highlights on the board, which the board's picture
// itself never holds.
#include <QHeaderView>
#include <QLabel>
#include <QMenu>
#include <QTableWidget>

#include "board_patterns.h"
#include "command_fixture.h"
#include "object_list/object_list_form.h"
#include "view/board_highlight.h"

namespace object_list_test {

using ObjectListTest = WindowTest;

const std::vector<Cell> kBlock = {{10, 10}, {11, 10}, {10, 11}, {11, 11}};
const std::vector<Cell> kOtherBlock = {{70, 70}, {71, 70}, {70, 71}, {71, 71}};
const std::vector<Cell> kBlinker = {{30, 10}, {31, 10}, {32, 10}};
const std::vector<Cell> kBeehive = {{51, 10}, {52, 10}, {50, 11}, {53, 11}, {51, 12}, {52, 12}};

QStringList RowTexts(const QTableWidget& table, int row) {
    QStringList texts;
    for (int column = 0; column < table.columnCount(); ++column) {
        const QTableWidgetItem* item = table.item(row, column);
        texts << (item != nullptr ? item->text() : QStringLiteral("(none)"));
    }
    return texts;
}

std::vector<QStringList> Rows(const TObjectListForm& list) {
    std::vector<QStringList> rows;
    for (int row = 0; row < list.Table->rowCount(); ++row) rows.push_back(RowTexts(*list.Table, row));
    return rows;
}

QRgb ShownPixel(const QImage& shown, const Cell& cell) {
    return shown.pixel(5 * cell.first + 2, 5 * cell.second + 2) & 0xFFFFFFU;
}

constexpr QRgb kYellow = kHighlightRgb & 0xFFFFFFU;
constexpr QRgb kAqua = 0x00FFFFU;

class ObjectListBoard : public ObjectListTest {
protected:
    void SetUp() override {
        ObjectListTest::SetUp();
        DrawCells(Concat(Concat(kBlock, kOtherBlock), Concat(kBlinker, kBeehive)));
        form->Item(TCommandId::ObjectList)->Click();
        list = form->ObjectList();
        ASSERT_NE(list, nullptr);
    }

    // What the screen control shows, highlight included.
    QImage Shown() const { return form->screen->grab().toImage(); }

    TObjectListForm* list = nullptr;
};

TEST_F(ObjectListTest, MenuItemFollowsTheRuleBrowserAndOpensOneDialog) {
    const QList<QAction*> items = form->Item(TCommandId::Analysis)->Submenu()->actions();
    ASSERT_GE(items.size(), 4);
    EXPECT_EQ(items[2], form->Item(TCommandId::RuleAtlas)->Action());
    EXPECT_EQ(items[3], form->Item(TCommandId::ObjectList)->Action());
    EXPECT_EQ(form->Item(TCommandId::ObjectList)->Caption(), QStringLiteral("物体一覧(&O)"));
    EXPECT_EQ(form->ObjectList(), nullptr);
    form->Item(TCommandId::ObjectList)->Click();
    TObjectListForm* list = form->ObjectList();
    ASSERT_NE(list, nullptr);
    EXPECT_TRUE(list->isVisible());
    EXPECT_FALSE(list->isModal());
    EXPECT_EQ(list->windowTitle(), QStringLiteral("物体一覧"));
    QStringList headers;
    for (int column = 0; column < list->Table->columnCount(); ++column)
        headers << list->Table->horizontalHeaderItem(column)->text();
    EXPECT_EQ(headers, (QStringList{QStringLiteral("名前"), QStringLiteral("個数"), QStringLiteral("周期"),
                                    QStringLiteral("生物数"), QStringLiteral("壁")}));
    EXPECT_EQ(list->StatusLabel->text(), QStringLiteral("全滅: 物体はありません"));
    EXPECT_EQ(list->Table->rowCount(), 0);
    list->close();
    form->Item(TCommandId::ObjectList)->Click();
    EXPECT_EQ(form->ObjectList(), list);
    EXPECT_TRUE(list->isVisible());
    // It hides none of the board.
    EXPECT_FALSE(
        list->frameGeometry().intersects(QRect(form->screen->mapToGlobal(QPoint(0, 0)), form->screen->size())));
}

// Most common first, then by name; the same after a step, which brings the
// blinker's other phase.
TEST_F(ObjectListBoard, ListsTheKindsOfABoardOnItsCycle) {
    const std::vector<QStringList> expected = {
        {QStringLiteral("xs4_33"), QStringLiteral("2"), QStringLiteral("1"), QStringLiteral("4"), QString()},
        {QStringLiteral("xp2_7"), QStringLiteral("1"), QStringLiteral("2"), QStringLiteral("3"), QString()},
        {QStringLiteral("xs6_696"), QStringLiteral("1"), QStringLiteral("1"), QStringLiteral("6"), QString()},
    };
    EXPECT_EQ(list->StatusLabel->text(), QStringLiteral("周期 2: 物体 4 個"));
    EXPECT_EQ(Rows(*list), expected);
    form->NextButton->click();
    EXPECT_EQ(Rows(*list), expected);
    form->Item(TCommandId::Undo)->Click();
    EXPECT_EQ(Rows(*list), expected);
    // An edit that breaks the blinker: its two cells left die in a step, and
    // only then is the board on its cycle.
    ClickPixel(5 * 31 + 2, 5 * 10 + 2);
    EXPECT_EQ(list->StatusLabel->text(), QStringLiteral("盤面が周期に入ると物体を一覧します"));
    EXPECT_EQ(list->Table->rowCount(), 0);
    form->NextButton->click();
    EXPECT_EQ(list->StatusLabel->text(), QStringLiteral("静止: 物体 3 個"));
    ASSERT_EQ(list->Table->rowCount(), 2);
    EXPECT_EQ(list->Table->item(1, 0)->text(), QStringLiteral("xs6_696"));
}

// An oscillator whose population changes shows its range; an object that
// the wall holds in shape is marked. The half pulsar lives as its mirror
// holds it.
TEST_F(ObjectListTest, ShowsPopulationRangesAndTheWallMark) {
    auto board = BoardWithRules(kDefaultRules);
    PlacePlaintext(*board, "..OOO\n\nO....O\nO....O\nO....O\n..OOO\n\n..OOO\nO....O\nO....O\nO....O\n\n..OOO", 0, 20);
    PlacePlaintext(*board, kPulsar, 60, 60);
    form->Document().Replace(*board);
    form->Item(TCommandId::ObjectList)->Click();
    TObjectListForm* list = form->ObjectList();
    for (int step = 0; step < 200 && list->Table->rowCount() == 0; ++step) form->NextButton->click();
    bool held = false;
    bool pulsar = false;
    for (int row = 0; row < list->Table->rowCount(); ++row) {
        const QStringList texts = RowTexts(*list->Table, row);
        const TObjectKind& kind = list->Kinds()[static_cast<std::size_t>(row)];
        EXPECT_EQ(texts[4], kind.heldByWall ? QStringLiteral("壁依存") : QString()) << texts.join(' ').toStdString();
        held = held || kind.heldByWall;
        if (texts[0].startsWith(QStringLiteral("xp3_co9nas0san9oc"))) {
            pulsar = true;
            EXPECT_EQ(texts[3], QStringLiteral("48〜72"));
            EXPECT_FALSE(kind.heldByWall);
        }
    }
    EXPECT_TRUE(held);
    EXPECT_TRUE(pulsar);
}

// Picking a row paints its objects' cells and frames their boxes over the
// picture; the picture underneath stays the board's, and the highlight goes
// with the next change of the board, or when the list closes.
TEST_F(ObjectListBoard, APickedRowHighlightsItsObjectsUntilTheBoardChanges) {
    const QImage plain = ExpectedPicture(Board());
    EXPECT_TRUE(SamePicture(Shown(), plain));

    list->Table->selectRow(0); // the blocks
    QImage shown = Shown();
    for (const Cell& cell : Concat(kBlock, kOtherBlock)) EXPECT_EQ(ShownPixel(shown, cell), kYellow);
    for (const Cell& cell : Concat(kBlinker, kBeehive)) EXPECT_EQ(ShownPixel(shown, cell), kAqua);
    EXPECT_EQ(shown.pixel(50, 50) & 0xFFFFFFU, kYellow) << "the frame's corner on the grid";
    EXPECT_EQ(shown.pixel(60, 60) & 0xFFFFFFU, kYellow) << "the frame's other corner";
    EXPECT_EQ(shown.pixel(65, 65) & 0xFFFFFFU, 0xFFFFFFU) << "a grid pixel outside the frame";
    EXPECT_TRUE(SamePicture(form->screen->Picture(), plain)) << "the highlight is not the board's picture";

    list->Table->selectRow(1); // the blinker, framed in both phases
    shown = Shown();
    for (const Cell& cell : kBlinker) EXPECT_EQ(ShownPixel(shown, cell), kYellow);
    for (const Cell& cell : kBlock) EXPECT_EQ(ShownPixel(shown, cell), kAqua);
    EXPECT_EQ(shown.pixel(5 * 30, 5 * 9) & 0xFFFFFFU, kYellow) << "the box holds the upright phase";

    form->NextButton->click();
    EXPECT_TRUE(form->screen->Overlay().isNull());
    EXPECT_TRUE(SamePicture(Shown(), ExpectedPicture(Board())));
    EXPECT_TRUE(list->Table->selectedItems().isEmpty());

    list->Table->selectRow(2);
    EXPECT_EQ(ShownPixel(Shown(), kBeehive[0]), kYellow);
    list->close();
    EXPECT_TRUE(SamePicture(Shown(), ExpectedPicture(Board())));
}

// A run's board is the worker's: the list waits for the hand-back, and then
// lists the board the run stopped on.
TEST_F(ObjectListBoard, WaitsOutARun) {
    list->Table->selectRow(0);
    form->CtrButton->click();
    EXPECT_EQ(list->StatusLabel->text(), QStringLiteral("自動更新中は一覧しません"));
    EXPECT_EQ(list->Table->rowCount(), 0);
    EXPECT_TRUE(form->screen->Overlay().isNull());
    ASSERT_TRUE(WaitForShownGeneration(5));
    form->CtrButton->click();
    ASSERT_TRUE(WaitForHandBack());
    EXPECT_EQ(list->StatusLabel->text(), QStringLiteral("周期 2: 物体 4 個"));
    EXPECT_EQ(list->Table->rowCount(), 3);
    // Opened during a run, it waits as well.
    list->close();
    form->CtrButton->click();
    form->Item(TCommandId::ObjectList)->Click();
    EXPECT_TRUE(list->isVisible());
    EXPECT_EQ(list->StatusLabel->text(), QStringLiteral("自動更新中は一覧しません"));
    EXPECT_EQ(list->Table->rowCount(), 0);
    form->CtrButton->click();
    ASSERT_TRUE(WaitForHandBack());
    EXPECT_EQ(list->Table->rowCount(), 3);
}

} // namespace object_list_test
