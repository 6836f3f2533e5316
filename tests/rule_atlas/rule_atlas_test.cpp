// SPDX-License-Identifier: GPL-3.0-or-later
// The rule browser beside the real main window: what hovering shows, a click
// that applies a rule as one undoable step, the filters, a sample soup put on
// the board, and files that are no atlas.
#include <QApplication>
#include <QCheckBox>
#include <QLineEdit>
#include <QScrollArea>
#include <QComboBox>
#include <QMouseEvent>
#include <QSpinBox>

#include "rule_atlas/rule_atlas_form.h"
#include "atlas/mosaic_layout.h"
#include "atlas_files.h"
#include "census/soup.h"
#include "command_fixture.h"
#include "modal.h"
#include "rule_atlas/atlas_legend_view.h"
#include "rule_atlas/atlas_mosaic_view.h"
#include "view/atlas_legend.h"
#include "view/atlas_mosaic.h"
#include "temp_folder.h"

namespace {

// A rule's number is its nine digits read in base three, the leftmost worth 6561: nine 2s make
// 19682, and a lone 1 in the last place but one is worth 3. The digit at place n is for n
// neighbours: 0 stands for birth and survival, 1 for survival alone, 2 for neither.
constexpr std::int32_t kAllDeath = 19682; // "222222222"
constexpr std::int32_t kStill = 3;        // "000000010"

class RuleAtlasTest : public WindowTest {
protected:
    void SetUp() override {
        // Comes first because `form`, from which the browser is taken below, belongs to the base
        // fixture.
        WindowTest::SetUp();
        // The four counts are soups that died out, stood still, oscillated and stayed undecided,
        // here 1 + 1 + 5 + 1 = 8. The periods account for the five that oscillate: four with
        // period 2 and one with period 15.
        TAtlasRow life = RowOf(kLife, {1, 1, 5, 1});
        life.periods = R"({"2": 4, "15": 1})";
        // Each fate lists its sample soups as a text and a number. The oscillating list starts
        // with ("t", 3), which the sample button test relies on.
        life.samples = R"({"dies":[["t",7]],"still":[["t",2]],"oscillates":[["t",3],["t",5]],"none":[["t",6]]})";
        life.medianTransient = 37;
        life.meanPopulation = 45.5;
        TAtlasRow dead = RowOf(0, {8, 0, 0, 0});
        dead.samples = R"({"dies":[["t",0]],"still":[],"oscillates":[],"none":[]})";
        TAtlasRow wild = RowOf(kAllDeath, {0, 0, 0, 8});
        wild.samples = R"({"dies":[],"still":[],"oscillates":[],"none":[["t",1]]})";
        WriteAtlasFile(folder / "atlas.sqlite", {life, dead, wild, RowOf(kStill, {0, 8, 0, 0})});
        // The form keeps the browser; this is a plain pointer to it, used by all the tests below.
        atlas = &form->RuleAtlas();
        ASSERT_TRUE(atlas->Open(folder / "atlas.sqlite"));
    }

    // Sends a mouse event to the centre of the rule's tile and returns once it has been handled,
    // so its effect can be checked on the next line. The first button is the one that caused the
    // event, none for a move. The second is what is held down afterwards: the left one after a
    // press, none after a release.
    void Send(QEvent::Type type, std::int32_t rule) {
        const QPointF at = atlas->Mosaic->TileCentre(rule);
        QMouseEvent event(type, at, atlas->Mosaic->mapToGlobal(at),
                          type == QEvent::MouseMove ? Qt::NoButton : Qt::LeftButton,
                          type == QEvent::MouseButtonPress ? Qt::LeftButton : Qt::NoButton, Qt::NoModifier);
        QApplication::sendEvent(atlas->Mosaic, &event);
    }
    void Hover(std::int32_t rule) { Send(QEvent::MouseMove, rule); }
    void ClickTile(std::int32_t rule) {
        Send(QEvent::MouseButtonPress, rule);
        Send(QEvent::MouseButtonRelease, rule);
    }
    // Renders the mosaic afresh and reads the middle of the tile, where a frame around it doesn't
    // reach.
    QColor ShownTileColour(std::int32_t rule) {
        return atlas->Mosaic->grab().toImage().pixelColor(atlas->Mosaic->TileCentre(rule));
    }

    TempFolder folder{"zoltemia-commands"};
    TRuleAtlasForm* atlas = nullptr;
};

TEST_F(RuleAtlasTest, OpensFromTheAnalysisMenuTitled) {
    form->Item(TCommandId::RuleAtlas)->Click();
    EXPECT_TRUE(atlas->isVisible());
    EXPECT_EQ(atlas->windowTitle(), QStringLiteral("規則一覧"));
    EXPECT_EQ(form->Item(TCommandId::RuleAtlas)->Caption(), QStringLiteral("規則一覧(&B)"));
    // The pointer was taken in SetUp, before the menu command ran, so equal addresses mean that
    // the command showed the existing browser.
    EXPECT_EQ(&form->RuleAtlas(), atlas) << "one browser, shown again";
}

TEST_F(RuleAtlasTest, HoveringATileDescribesItsRule) {
    Hover(kLife);
    EXPECT_EQ(atlas->InfoPanel->Caption(), QStringLiteral("規則 18467  B3/S23  221022222\n"
                                                          "スープ 8: 全滅 1, 静止 1, 周期 5, 未決 1\n"
                                                          "周期: 2 (4), 15 (1)\n"
                                                          "遷移の中央値 37、平均生物数 45.5"));
    Hover(0);
    // No soup of this rule oscillates, so the line of periods is left out altogether, while a
    // median that was not given still gets its line, with a word for none.
    EXPECT_EQ(atlas->InfoPanel->Caption(), QStringLiteral("規則 0  B012345678/S012345678  000000000\n"
                                                          "スープ 8: 全滅 8, 静止 0, 周期 0, 未決 0\n"
                                                          "遷移の中央値 なし、平均生物数 0.0"));
    Hover(81); // tile (1, 0), not in the atlas
    EXPECT_EQ(atlas->InfoPanel->Caption(),
              QStringLiteral("規則 81  B01235678/S012345678  000010000\nこの規則は一覧にありません"));
}

TEST_F(RuleAtlasTest, ClickingATileSetsTheSelectorsAsOneStepThatUndoes) {
    const Selection before = Selected();
    ClickTile(kAllDeath);
    // The selectors take the rule's digits in order, so nine 2s set all nine to their third
    // choice.
    EXPECT_EQ(Selected(), (Selection{2, 2, 2, 2, 2, 2, 2, 2, 2}));
    EXPECT_EQ(Board().rules, RulesOf(Selected()));
    ClickTile(kStill);
    EXPECT_EQ(Selected(), (Selection{0, 0, 0, 0, 0, 0, 0, 1, 0}));
    form->Item(TCommandId::Undo)->Click();
    EXPECT_EQ(Selected(), (Selection{2, 2, 2, 2, 2, 2, 2, 2, 2}));
    form->Item(TCommandId::Undo)->Click();
    EXPECT_EQ(Selected(), before);
    EXPECT_EQ(Board().rules, kDefaultRules);
    // Two clicks and two undos must empty the history. A click that recorded one step per selector
    // would leave some behind.
    EXPECT_FALSE(form->History().CanUndo());
}

TEST_F(RuleAtlasTest, FiltersFadeTheTilesTheyLeaveOut) {
    EXPECT_EQ(atlas->ShownRules(), 4);
    const QColor dies = ShownTileColour(0);
    EXPECT_EQ(dies, QColor(40, 40, 40));

    // Entry 0 of the list stands for all fates, which moves each fate one place down. Only Life
    // has oscillating as its most common fate, 5 soups of 8.
    atlas->FateFilter->setCurrentIndex(1 + static_cast<int>(TAtlasFate::Oscillates));
    EXPECT_EQ(atlas->ShownRules(), 1);
    // Each channel goes three quarters of the way to 255: 40 + 0.75 * 215 = 201.25, shown as 201.
    EXPECT_EQ(ShownTileColour(0), QColor(201, 201, 201)) << "three quarters white";
    EXPECT_EQ(ShownTileColour(kLife), QColor(10, 80, 30));
    EXPECT_TRUE(atlas->StatusPanel->Caption().endsWith(QStringLiteral("4 規則中 1 規則を表示")));

    atlas->FateFilter->setCurrentIndex(0);
    atlas->PeriodFilter->setChecked(true);
    struct Range {
        int from, to, shown;
    };
    // Both ends belong to the range, and one matching period is enough: Life has 2 and 15, so
    // 3..14 misses it and 3..15 keeps it. 1..1 shows nothing, so the rule whose soups all stand
    // still doesn't count as having period 1.
    for (const Range r : {Range{2, 2, 1}, Range{3, 14, 0}, Range{3, 15, 1}, Range{16, 100, 0}, Range{1, 1, 0}}) {
        SCOPED_TRACE(std::to_string(r.from) + ".." + std::to_string(r.to));
        atlas->PeriodFrom->setValue(r.from);
        atlas->PeriodTo->setValue(r.to);
        EXPECT_EQ(atlas->ShownRules(), r.shown);
    }
    // The boxes still hold 1..1, which matches no rule, so the full count shows that an unticked
    // filter ignores them.
    atlas->PeriodFilter->setChecked(false);
    EXPECT_EQ(atlas->ShownRules(), 4);
    EXPECT_EQ(ShownTileColour(0), dies);
}

// Moving one end of the period range past the other takes the other along,
// so the range always holds a period and filters by it.
TEST_F(RuleAtlasTest, ThePeriodRangeNeverRunsBackwards) {
    atlas->PeriodFilter->setChecked(true);
    atlas->PeriodFrom->setValue(2);
    atlas->PeriodTo->setValue(10);
    struct Step {
        QSpinBox* box;
        int value, from, to, shown;
    };
    // The steps build on each other. From 2..10, a start of 15 pulls the end up to 15..15, which
    // finds Life's period 15, and 20 pulls it on to 20..20. An end of 2 then pulls the start down
    // to 2..2, which finds period 2, and 1 ends at 1..1.
    for (const Step s : {Step{atlas->PeriodFrom, 15, 15, 15, 1}, Step{atlas->PeriodFrom, 20, 20, 20, 0},
                         Step{atlas->PeriodTo, 2, 2, 2, 1}, Step{atlas->PeriodTo, 1, 1, 1, 0}}) {
        SCOPED_TRACE((s.box == atlas->PeriodFrom ? "from " : "to ") + std::to_string(s.value));
        s.box->setValue(s.value);
        EXPECT_EQ(atlas->PeriodFrom->value(), s.from);
        EXPECT_EQ(atlas->PeriodTo->value(), s.to);
        EXPECT_EQ(atlas->ShownRules(), s.shown);
    }
}

TEST_F(RuleAtlasTest, TheSampleButtonPutsTheFirstSampleOfTheCommonFateOnTheBoard) {
    EXPECT_FALSE(atlas->SoupButton->isEnabled()) << "no rule chosen yet";
    ClickTile(kStill);
    EXPECT_FALSE(atlas->SoupButton->isEnabled()) << "a rule without samples";
    ClickTile(kAllDeath);
    ClickTile(kLife);
    ASSERT_TRUE(atlas->SoupButton->isEnabled());
    // Copied after the clicks, so that the single undo at the end has to bring back the board as
    // the sample found it and not an earlier one.
    const auto before = CopyOf(Board());
    atlas->SoupButton->click();
    // Oscillating is the most common fate of Life with 5 soups of 8, so its first sample, number
    // 3, is expected and not number 7, which stands first in the row under another fate.
    const auto soup = MakeSoup("t", 3, kDefaultRules);
    EXPECT_TRUE(SameCells(Board().cells, soup->cells));
    EXPECT_EQ(Board().rules, kDefaultRules);
    EXPECT_EQ(Board().generation, 0);
    EXPECT_EQ(Board().population, LiveCells(soup->cells));
    EXPECT_TRUE(ShowsBoard(*soup));
    form->Item(TCommandId::Undo)->Click();
    EXPECT_TRUE(SameBoard(Board(), *before));
}

TEST_F(RuleAtlasTest, AFileThatIsNoAtlasIsRefusedAndTheShownOneStays) {
    WriteBytes(folder / "text.sqlite", 100, 'x');
    // A well-formed atlas apart from its version, so the refusal has to come from the version and
    // the message has to quote it.
    WriteAtlasFile(folder / "v9.sqlite", {RowOf(0, {1, 0, 0, 0})}, "9");
    const std::pair<std::string, QString> cases[] = {
        {"text.sqlite", QStringLiteral("このファイルは規則一覧ではありません。\n")},
        {"v9.sqlite", QStringLiteral("この規則一覧の版 (9) はこのプログラムでは読めません。\n")},
        {"missing.sqlite", QStringLiteral("規則一覧のファイルが見つかりません。\n")},
    };
    for (const auto& [name, text] : cases) {
        SCOPED_TRACE(name);
        SeenBox seen;
        // Through the dialog once; it wants an existing file, and a missing
        // one reaches Open from a program's folder.
        if (name == "text.sqlite") {
            // The answers are lined up before the click because a modal dialog holds up click()
            // until it is closed. The first answers the file dialog, the second the message box
            // that the refused file brings up.
            AnswerInTurn({ChooseFileAction(QPath(folder / name)), RecordAndClick(seen, QStringLiteral("OK"))});
            atlas->OpenButton->click();
        } else {
            AnswerInTurn({RecordAndClick(seen, QStringLiteral("OK"))});
            EXPECT_FALSE(atlas->Open(folder / name));
        }
        // Without a box `seen` would be empty and the two comparisons after this would say nothing
        // useful, so the case stops here.
        ASSERT_TRUE(TakeModalSeen());
        EXPECT_EQ(seen.text, text + QPath(folder / name));
        EXPECT_EQ(seen.title, kAppTitle);
        ASSERT_NE(atlas->Atlas(), nullptr);
        // Four rules are those of the atlas opened in SetUp; the refused one of version 9 holds a
        // single rule.
        EXPECT_EQ(atlas->Atlas()->RuleCount(), 4);
        EXPECT_EQ(atlas->ShownRules(), 4);
    }
}

TEST_F(RuleAtlasTest, SearchFramesScrollsToAndDescribesTheRule) {
    form->Item(TCommandId::RuleAtlas)->Click();
    // Converts the tile's centre from the mosaic's coordinates to those of the visible part, so
    // the answer changes as the view scrolls.
    const auto inView = [&](std::int32_t rule) {
        const QPoint centre = atlas->Mosaic->mapTo(atlas->Scroll->viewport(), atlas->Mosaic->TileCentre(rule));
        return atlas->Scroll->viewport()->rect().contains(centre);
    };
    ASSERT_FALSE(inView(kAllDeath)) << "the view opens at the top left";
    // Setting the text is enough to search; no key or button follows.
    atlas->SearchField->setText(QStringLiteral("222222222"));
    EXPECT_EQ(atlas->Mosaic->MarkedRule(), kAllDeath);
    EXPECT_TRUE(inView(kAllDeath));
    EXPECT_TRUE(atlas->InfoPanel->Caption().startsWith(QStringLiteral("規則 19682  B/S  222222222\nスープ 8: ")));
    atlas->SearchField->setText(QStringLiteral("day & night"));
    // The name stands for B3678/S34678, digits 222012000: 13122 + 4374 + 1458 + 81 + 54 = 19089.
    // The atlas has no row for it, yet its tile is framed and scrolled to like the others.
    EXPECT_EQ(atlas->Mosaic->MarkedRule(), 19089);
    EXPECT_TRUE(inView(19089));
    EXPECT_EQ(atlas->InfoPanel->Caption(),
              QStringLiteral("規則 19089  B3678/S34678  222012000\nこの規則は一覧にありません"));
    // A text that is no rule says why, and the rule found stays framed.
    atlas->SearchField->setText(QStringLiteral("HighLife"));
    // HighLife needs birth without survival at 6 neighbours, and none of the three digits stands
    // for that, so it has no number and no tile.
    EXPECT_TRUE(atlas->InfoPanel->Caption().startsWith(
        QStringLiteral("規則 HighLife (B36/S23) は使えません: 6 で誕生しますが 6 で生存しません。")));
    EXPECT_EQ(atlas->Mosaic->MarkedRule(), 19089);
}

TEST_F(RuleAtlasTest, FramesMarkTheBoardsRuleAndTheRulePointedAt) {
    // Looks one pixel diagonally outside two opposite corners, since a frame is drawn around the
    // tile and not on it. bottomRight() is the last pixel inside the tile, hence the step of one
    // there too.
    const auto framed = [&](std::int32_t rule, const QColor& colour) {
        const QImage shown = atlas->Mosaic->grab().toImage();
        const QRect tile = atlas->Mosaic->TileRect(rule);
        return shown.pixelColor(tile.topLeft() - QPoint(1, 1)) == colour &&
               shown.pixelColor(tile.bottomRight() + QPoint(1, 1)) == colour;
    };
    EXPECT_EQ(atlas->Mosaic->CurrentRule(), kLife);
    EXPECT_TRUE(framed(kLife, kCurrentFrameColour));
    const QColor inside = ShownTileColour(kLife);
    ClickTile(kStill);
    EXPECT_EQ(atlas->Mosaic->CurrentRule(), kStill) << "the frame follows the board's rule";
    EXPECT_TRUE(framed(kStill, kCurrentFrameColour));
    EXPECT_FALSE(framed(kLife, kCurrentFrameColour));
    form->Item(TCommandId::Undo)->Click();
    EXPECT_EQ(atlas->Mosaic->CurrentRule(), kLife) << "and undo";
    // Pointing at a rule marks it without choosing it, so this frame has its own colour and the
    // board keeps its rule.
    Hover(0);
    EXPECT_EQ(atlas->Mosaic->MarkedRule(), 0);
    EXPECT_TRUE(framed(0, kMarkedFrameColour));
    EXPECT_EQ(ShownTileColour(kLife), inside) << "a frame leaves its tile's pixels";
}

TEST_F(RuleAtlasTest, TheLegendAndTheAxesCodesAreDrawnAsTheCommandLineDrawsThem) {
    form->Item(TCommandId::RuleAtlas)->Click();
    const QImage legend = atlas->Legend->grab().toImage();
    // The first fate's swatch runs from its dark tint to its light one.
    const auto near = [](const QColor& a, const QColor& b) {
        // The swatch is a gradient and the samples are taken near its ends, so each channel may be
        // off by up to 8.
        return std::abs(a.red() - b.red()) <= 8 && std::abs(a.green() - b.green()) <= 8 &&
               std::abs(a.blue() - b.blue()) <= 8;
    };
    const int middle = 2 + kAtlasLegendHeight / 2;
    EXPECT_TRUE(near(legend.pixelColor(4, middle), FateDarkColour(TAtlasFate::Dies)));
    EXPECT_TRUE(near(legend.pixelColor(4 + 31, middle), FateLightColour(TAtlasFate::Dies)));
    const QImage mosaic = atlas->Mosaic->grab().toImage();
    const QRect first = atlas->Mosaic->TileRect(0);
    // The bands' dividers at the mosaic's left edge above it, and at its top edge left of it.
    EXPECT_EQ(mosaic.pixelColor(first.left(), first.top() - 10), QColor(Qt::black));
    EXPECT_EQ(mosaic.pixelColor(first.left() - 10, first.top()), QColor(Qt::black));
}

// The same rules in an atlas whose soups were taken apart into objects.
class ObjectAtlasTest : public RuleAtlasTest {
protected:
    void SetUp() override {
        RuleAtlasTest::SetUp();
        const std::filesystem::path path = folder / "objects.sqlite";
        // Written beside the first atlas and opened in its place, so both files stay in the folder
        // and a test can go back to the one without objects.
        WriteAtlasFile(path, {RowOf(kLife, {1, 1, 5, 1}), RowOf(0, {8, 0, 0, 0}), RowOf(kStill, {0, 8, 0, 0})}, "2");
        // The key includes whether the wall holds the object, so one name can have two rows for a
        // rule. Life gets six kinds, one more than the panel names, and rule 0 gets none.
        ExecuteSql(path, "CREATE TABLE rule_objects(rule INTEGER NOT NULL, name TEXT NOT NULL, "
                         "held_by_wall INTEGER NOT NULL, count INTEGER NOT NULL, soups INTEGER NOT NULL, "
                         "PRIMARY KEY(rule, name, held_by_wall)) WITHOUT ROWID;"
                         "INSERT INTO rule_objects VALUES (18467, 'xs4_33', 0, 120, 8), (18467, 'xp2_7', 0, 90, 7),"
                         "(18467, 'xs6_696', 0, 40, 6), (18467, 'xs7_2596', 1, 12, 4), (18467, 'xs5_253', 0, 10, 3),"
                         "(18467, 'xs4_252', 0, 3, 2), (3, 'xs4_33', 0, 8, 8);");
        ASSERT_TRUE(atlas->Open(path));
    }
};

// Five kinds at the most, most common first, an object the wall holds marked.
TEST_F(ObjectAtlasTest, HoveringATileNamesItsFiveMostCommonObjects) {
    Hover(kLife);
    // The order goes by the count and not by the soups. The sixth kind, xs4_252 with a count of 3,
    // is left out.
    EXPECT_TRUE(atlas->InfoPanel->Caption().endsWith(
        QStringLiteral("\n物体: xs4_33 ×120, xp2_7 ×90, xs6_696 ×40, xs7_2596 (壁依存) ×12, xs5_253 ×10")))
        << atlas->InfoPanel->Caption().toStdString();
    Hover(0);
    EXPECT_TRUE(atlas->InfoPanel->Caption().endsWith(QStringLiteral("平均生物数 0.0\n物体: なし")))
        << atlas->InfoPanel->Caption().toStdString();
    atlas->SearchField->setText(QStringLiteral("3"));
    EXPECT_TRUE(atlas->InfoPanel->Caption().endsWith(QStringLiteral("\n物体: xs4_33 ×8")));
}

// The filter keeps the rules with a soup that ends with the object named,
// held by the wall or not, and goes with the other filters.
TEST_F(ObjectAtlasTest, TheObjectFilterKeepsTheRulesProducingTheNamedObject) {
    EXPECT_TRUE(atlas->ObjectFilter->isEnabled());
    EXPECT_EQ(atlas->ShownRules(), 3);
    const QColor dies = ShownTileColour(0);
    struct Case {
        const char* name;
        int shown;
    };
    // The name must match in full, so "xs4_3" doesn't find xs4_33, but blanks around it are
    // dropped. xs7_2596 is found although the wall holds it, and an empty field filters nothing.
    for (const Case c : {Case{"xs4_33", 2}, Case{" xs7_2596 ", 1}, Case{"xs4_3", 0}, Case{"", 3}}) {
        SCOPED_TRACE(c.name);
        atlas->ObjectFilter->setText(QString::fromUtf8(c.name));
        EXPECT_EQ(atlas->ShownRules(), c.shown);
        EXPECT_EQ(ShownTileColour(0) == dies, c.shown == 3) << "the dead rule fades while an object is named";
    }
    // The name alone keeps Life and rule 3; the fate then leaves rule 3, whose eight soups all
    // stand still.
    atlas->ObjectFilter->setText(QStringLiteral("xs4_33"));
    atlas->FateFilter->setCurrentIndex(1 + static_cast<int>(TAtlasFate::Still));
    EXPECT_EQ(atlas->ShownRules(), 1);
    EXPECT_TRUE(atlas->StatusPanel->Caption().endsWith(QStringLiteral("3 規則中 1 規則を表示")));
    // An atlas from before objects were counted turns the filter off and says why.
    ASSERT_TRUE(atlas->Open(folder / "atlas.sqlite"));
    EXPECT_FALSE(atlas->ObjectFilter->isEnabled());
    EXPECT_TRUE(atlas->ObjectFilter->toolTip().contains(QStringLiteral("zoltemia-cli merge")));
    // The fate filter is still set from before and would hide three of the four rules, so it is
    // cleared to show the effect of the leftover name alone.
    atlas->FateFilter->setCurrentIndex(0);
    EXPECT_EQ(atlas->ShownRules(), 4) << "a name left in the filter keeps no rule out";
}

} // namespace
