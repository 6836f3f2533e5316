// SPDX-License-Identifier: GPL-3.0-or-later
// The main window as it comes up: layout, texts, rule panel, menus, dialogs,
// fonts, icon and tab order; the selection shown for a loaded rule table; the
// About box.
#include <algorithm>
#include <array>
#include <cstdint>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include <QApplication>
#include <QDropEvent>
#include <QFontDatabase>
#include <QFontInfo>
#include <QFontMetrics>
#include <QImage>
#include <QMenuBar>
#include <QMessageBox>
#include <QMimeData>
#include <QRawFont>
#include <QTemporaryDir>
#include <QTest>
#include <QUrl>
#include <gtest/gtest.h>

#include "window/main_window.h"
#include "window/window_command.h"
#include "modal.h"
#include "platform/dialogs.h"
#include "qstring_print.h"
#include "storage/board_file.h"
#include "view/status_text.h"
#include "view/window_icon.h"

namespace {

// The family the window asks for. Its full-width letters and space belong to the name, so they
// must be kept as they are. The font that really draws is the one the font database resolves this
// to, IPAPGothic for the generation counter.
const QString kSystemFamily = QStringLiteral("ＭＳ Ｐゴシック");

// Each test gets a window of its own, built before the test body and destroyed after it, so that
// clicks, loaded boards and snapshots do not reach the next test. The window is not shown at
// first; tests that need real geometry, focus or pixels show it themselves.
class Startup : public ::testing::Test {
protected:
    // Runs once, before the first window is built. The caption of the window and the title of the
    // About box are both checked against this name.
    static void SetUpTestSuite() { SetApplicationTitle(QStringLiteral("ゾルテミア")); }

    Startup() : form(std::make_unique<TForm1>()) {}

    // Every rule selector's selected item.
    std::vector<int> Selections() const {
        // One number for each selector, in the order of the neighbour counts 0 to 8; -1 stands for
        // a selector without a chosen item.
        std::vector<int> selected;
        for (const TRadioGroup* group : form->RuleGroups()) {
            selected.push_back(group->ItemIndex());
        }
        return selected;
    }

    std::unique_ptr<TForm1> form;
};

// The window as it looked before the fate panel and the analysis menu came,
// recorded in data/: today's grab has the same pixels but in the panel and in
// the menu bar from the analysis menu's title on, which moved the one after it.
// A cleared board is the blank one, with its fate in the panel.
TEST_F(Startup, PixelsOutsideTheFatePanelAreThoseOfTheGivenLayout) {
    form->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(form.get()));
    // Clearing puts the fate text into its panel, which is checked at the end, and leaves the
    // board as blank as in the recorded picture.
    form->Document().Clear();
    // Both pictures are brought to the same format without transparency, so that equal colours
    // compare as equal numbers.
    const QImage now = form->grab().toImage().convertToFormat(QImage::Format_RGB32);
    const QImage given =
        QImage(QStringLiteral(ZOLTEMIA_TEST_DATA "/window_before_fate.png")).convertToFormat(QImage::Format_RGB32);
    // A picture that cannot be loaded is null. This check and the one on the size come before the
    // loop, which reads both pictures at the same coordinates.
    ASSERT_FALSE(given.isNull());
    ASSERT_EQ(now.size(), given.size());
    // The panel's position counts from its parent, while the grabbed picture covers the whole
    // window with the menu bar, so the corner is mapped to the window first.
    const QRect panel(form->fateP->mapTo(form.get(), QPoint(0, 0)), form->fateP->size());
    // The rule's title, in what was a blank between the rows of buttons.
    const QRect title(form->ruleTitleP->mapTo(form.get(), QPoint(0, 0)), form->ruleTitleP->size());
    const QRect bar = form->menuBar()->geometry();
    // The menu bar gives the place of a title in its own coordinates; adding the bar's corner
    // turns it into window coordinates like the other rectangles.
    const QRect analysis =
        form->menuBar()->actionGeometry(form->Item(TCommandId::Analysis)->Action()).translated(bar.topLeft());
    // From the left edge of the analysis title to the end of the bar. QRect::right() is the last
    // column inside, hence the + 1: a bar ending in column 719 with the title at 300 gives a width
    // of 420.
    const QRect moved(analysis.left(), bar.top(), bar.right() + 1 - analysis.left(), bar.height());
    int differing = 0;
    for (int y = 0; y < now.height(); ++y) {
        for (int x = 0; x < now.width(); ++x) {
            if (panel.contains(x, y) || title.contains(x, y) || moved.contains(x, y) ||
                now.pixel(x, y) == given.pixel(x, y)) {
                continue;
            }
            // Reports the first difference with its place and merely counts the others, as a
            // shifted layout would otherwise flood the log with failures.
            if (differing++ == 0) ADD_FAILURE() << "first differing pixel (" << x << ", " << y << ")";
        }
    }
    EXPECT_EQ(differing, 0);
    EXPECT_EQ(form->fateP->Caption(), QStringLiteral("全滅"));
    // The rectangles left out of the comparison must differ from the recorded picture. If they did
    // not, the exception would hide nothing and the new text would not be showing.
    EXPECT_NE(now.copy(panel), given.copy(panel));
    EXPECT_NE(now.copy(title), given.copy(title)) << "the title shows";
}

TEST_F(Startup, WindowCaptionEndsWithABlankAndTheWindowHasItsOuterSize) {
    // The blank at the end is part of the expected caption; trimming it would fail here.
    EXPECT_EQ(form->windowTitle(), QStringLiteral("ゾルテミア "));
    form->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(form.get()));
    EXPECT_EQ(form->frameGeometry().size(), QSize(720, 574));
    EXPECT_FALSE(form->isMaximized());
    // Positions count from the client area, which begins right below the menu bar.
    EXPECT_EQ(form->Client()->mapTo(form.get(), QPoint(0, 0)), QPoint(0, form->menuBar()->geometry().bottom() + 1));
}

TEST_F(Startup, RuleTableAndSelectorsStartOnTheClassicRule) {
    // The index is the number of living neighbours and the value the item chosen for it: 0 for 生,
    // 1 for 維持, 2 for 死. With 2 neighbours a cell stays as it is, with 3 it lives, with any other
    // number it dies.
    EXPECT_EQ(form->Board().rules, (TRuleTable{2, 2, 1, 0, 2, 2, 2, 2, 2}));
    EXPECT_EQ(Selections(), (std::vector<int>{2, 2, 1, 0, 2, 2, 2, 2, 2}));
}

TEST_F(Startup, RuleSelectorsStandOneBelowTheOtherInTheRulePanel) {
    const auto& groups = form->RuleGroups();
    for (int i = 0; i < 9; ++i) {
        SCOPED_TRACE(testing::Message() << "selector " << i);
        const TRadioGroup* group = groups[static_cast<std::size_t>(i)];
        ASSERT_NE(group, nullptr);
        EXPECT_EQ(group->parentWidget(), form->ruleP);
        // Each selector is 32 pixels high and starts where the one above ends. The ninth starts at
        // 32 * 8 = 256 and ends at 288, inside the panel's height of 290.
        EXPECT_EQ(group->geometry(), QRect(0, 32 * i, 190, 32));
        EXPECT_EQ(group->Caption(), QStringLiteral("生物数 ") + QString::number(i));
        EXPECT_EQ(group->Columns(), 3);
        // The order of the items is that of the rule codes 0, 1 and 2, so an item's index can be
        // compared with the rule table directly.
        EXPECT_EQ(group->Items(), (QStringList{QStringLiteral("生"), QStringLiteral("維持"), QStringLiteral("死")}));
        EXPECT_TRUE(group->isEnabled());
        // The window is not shown in this test, so isVisible() would be false for any child.
        // isVisibleTo() asks whether the selector would show once the window does.
        EXPECT_TRUE(group->isVisibleTo(form.get()));
        // The three items side by side in one row, each wholly inside its group.
        for (int item = 0; item < 3; ++item) {
            const QRect box = group->ItemButton(item)->geometry();
            // The item's rectangle counts from its group, so it is held against a rectangle of the
            // group's size placed at (0, 0).
            EXPECT_TRUE(QRect(QPoint(0, 0), group->size()).contains(box)) << "item " << item;
            EXPECT_EQ(box.top(), group->ItemButton(0)->geometry().top()) << "item " << item;
            if (item > 0) {
                EXPECT_GE(box.left(), group->ItemButton(item - 1)->geometry().right()) << "item " << item;
            }
        }
    }
}

// Reads the text of a button or a panel.
QString TextOf(const QWidget* control) {
    // The text comes back as set, with the & that marks the access key. A control that is neither
    // a button nor a panel gives an empty string.
    if (const auto* button = dynamic_cast<const TButton*>(control)) {
        return button->Caption();
    }
    if (const auto* panel = dynamic_cast<const TPanel*>(control)) {
        return panel->Caption();
    }
    return {};
}

TEST_F(Startup, EveryControlHasItsPlaceSizeTextAndState) {
    // The expected state of one control of a fresh window. The rectangle counts from the client
    // area and not from the window, so the height of the menu bar plays no part in it.
    struct Row {
        const char* name;
        QWidget* control;
        QRect geometry;
        const char* text; // nullptr: a control without text
        bool enabled;
    };
    // The restore button starts disabled, as there is no snapshot to restore yet; the tab order
    // test shows that taking one enables it.
    const Row rows[] = {
        {"screen", form->screen, {8, 2, 481, 481}, nullptr, true},
        {"xZahyo", form->xZahyo, {8, 488, 80, 18}, "X=", true},
        {"yZahyo", form->yZahyo, {104, 488, 80, 18}, "Y=", true},
        {"CtrButton", form->CtrButton, {496, 352, 97, 25}, "自動更新(&R)", true},
        {"creN", form->creN, {192, 488, 97, 18}, "生物数 0", true},
        {"ruleP", form->ruleP, {504, 48, 192, 290}, "", true},
        {"Panel1", form->Panel1, {504, 8, 192, 32}, "周辺の生物数と生死", true},
        {"NextButton", form->NextButton, {608, 352, 97, 25}, "世代更新(&N)", true},
        {"sedaiP", form->sedaiP, {304, 488, 112, 18}, "世代 0", true},
        {"fateP", form->fateP, {424, 488, 90, 18}, "", true},
        {"ClearButton", form->ClearButton, {496, 392, 97, 25}, "クリア(&C)", true},
        {"MsaveButton", form->MsaveButton, {496, 456, 99, 25}, "状況記憶(&S)", true},
        {"MloadButton", form->MloadButton, {608, 456, 99, 25}, "状況再生(&L)", false},
        {"RandButton", form->RandButton, {608, 392, 97, 25}, "乱数配置(&P)", true},
        {"ruleTitleP", form->ruleTitleP, {496, 424, 211, 24}, "B3/S23 Life", true},
    };
    // The controls count as visible once their window is, and the size of the client area is
    // settled by then.
    form->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(form.get()));
    const QRect clientArea(QPoint(0, 0), form->Client()->size());
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        ASSERT_NE(row.control, nullptr);
        EXPECT_EQ(row.control->parentWidget(), form->Client());
        EXPECT_EQ(row.control->geometry(), row.geometry);
        // Would catch a control that has its listed place but is cut off, because the window
        // leaves less room than the table needs.
        EXPECT_TRUE(clientArea.contains(row.geometry))
            << "client area " << clientArea.width() << " x " << clientArea.height();
        EXPECT_TRUE(row.control->isVisible());
        if (row.text != nullptr) {
            EXPECT_EQ(TextOf(row.control), QString::fromUtf8(row.text));
        }
        EXPECT_EQ(row.control->isEnabled(), row.enabled);
    }
}

// Every value of the counter shows whole in the window's real font; its
// digits are all as wide, so the longest numbers are the widest.
TEST_F(Startup, EveryGenerationFitsItsPanel) {
    form->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(form.get()));
    TPanel& panel = *form->sedaiP;
    EXPECT_EQ(QFontInfo(panel.font()).family(), QStringLiteral("IPAPGothic"));
    const QFontMetrics metrics(panel.font());
    // The longest texts come from numbers of ten digits with a minus sign, such as INT32_MIN,
    // -2147483648. INT32_MAX has ten digits without a sign, and 0 is the shortest case.
    for (const std::int32_t generation : {INT32_MIN, -1999999999, INT32_MAX, 0}) {
        const QString text = GenerationText(generation);
        panel.SetCaption(text);
        // The text is measured in the panel's own font and held against the room inside the panel,
        // so a wider font or a narrower panel both fail here.
        EXPECT_LE(metrics.horizontalAdvance(text), panel.contentsRect().width()) << text.toStdString();
    }
}

TEST_F(Startup, PanelsAreBorderlessWithTheirAlignmentAndTakeNoFocus) {
    struct Row {
        const char* name;
        TPanel* panel;
        Qt::Alignment horizontal;
    };
    const Row rows[] = {
        {"xZahyo", form->xZahyo, Qt::AlignLeft},
        {"yZahyo", form->yZahyo, Qt::AlignLeft},
        {"creN", form->creN, Qt::AlignLeft},
        {"sedaiP", form->sedaiP, Qt::AlignLeft},
        {"Panel1", form->Panel1, Qt::AlignHCenter},
        {"fateP", form->fateP, Qt::AlignLeft},
        {"ruleTitleP", form->ruleTitleP, Qt::AlignLeft},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        // The alignment also carries a vertical part; the mask removes it, so that the horizontal
        // part can be compared alone.
        EXPECT_EQ(row.panel->alignment() & Qt::AlignHorizontal_Mask, row.horizontal);
        EXPECT_EQ(row.panel->frameShape(), QFrame::NoFrame);
        EXPECT_EQ(row.panel->focusPolicy(), Qt::NoFocus);
    }
    // The rule panel holds the selectors and shows no text of its own, so its frame is all that is
    // checked.
    EXPECT_EQ(form->ruleP->frameShape(), QFrame::NoFrame);
}

TEST_F(Startup, ScreenShowsTheBlankBoard) {
    const QImage& picture = form->screen->Picture();
    // 96 cells of 5 pixels make 480, and one more pixel closes the grid at the right and at the
    // bottom.
    ASSERT_EQ(picture.size(), QSize(481, 481));
    int wrong = 0;
    for (int py = 0; py < 481; ++py) {
        for (int px = 0; px < 481; ++px) {
            // Rows and columns divisible by 5 are white grid lines; the 4 x 4 pixels between them
            // are a dead cell's blue. Pixel (10, 3) is on a line, while (11, 3) is inside a cell.
            const QRgb want = px % 5 == 0 || py % 5 == 0 ? qRgb(255, 255, 255) : qRgb(0, 0, 255);
            // The alpha bits are set before comparing, because qRgb() gives an opaque colour. The
            // counter stands after the &&, so it goes up for wrong pixels alone, and the message
            // comes for the first of them.
            if ((picture.pixel(px, py) | 0xFF000000U) != want && wrong++ == 0) {
                ADD_FAILURE() << "first wrong pixel (" << px << ", " << py << ")";
            }
        }
    }
    EXPECT_EQ(wrong, 0);
    EXPECT_EQ(form->Board().population, 0);
    EXPECT_EQ(form->Board().generation, 0);
}

TEST_F(Startup, MenusHaveTheirCaptionsOrderShortcutsAndStates) {
    const QList<QAction*> bar = form->menuBar()->actions();
    // Stops the test before the entries are read by index below.
    ASSERT_EQ(bar.size(), 6);
    EXPECT_EQ(bar[0], form->MenuFile->Action());
    EXPECT_EQ(bar[1], form->Item(TCommandId::Edit)->Action());
    EXPECT_EQ(bar[2], form->MenuMove->Action());
    EXPECT_EQ(bar[3], form->Item(TCommandId::Pace)->Action());
    EXPECT_EQ(bar[4], form->Item(TCommandId::Analysis)->Action());
    EXPECT_EQ(bar[5], form->MenuAbout->Action());
    EXPECT_EQ(form->MenuFile->Caption(), QStringLiteral("ファイル(&F)"));
    EXPECT_EQ(form->Item(TCommandId::Edit)->Caption(), QStringLiteral("編集(&E)"));
    EXPECT_EQ(form->MenuMove->Caption(), QStringLiteral("移動(&M)"));
    EXPECT_EQ(form->Item(TCommandId::Pace)->Caption(), QStringLiteral("速度(&V)"));
    EXPECT_EQ(form->Item(TCommandId::Analysis)->Caption(), QStringLiteral("解析(&I)"));
    EXPECT_EQ(form->MenuAbout->Caption(), QStringLiteral("バージョン情報(&A)"));
    for (TMenuItem* submenu : {form->MenuFile, form->Item(TCommandId::Edit), form->MenuMove,
                               form->Item(TCommandId::Pace), form->Item(TCommandId::Analysis)}) {
        ASSERT_NE(submenu->Submenu(), nullptr);
    }
    EXPECT_EQ(form->MenuAbout->Submenu(), nullptr);
    // The About entry sits in the bar without a menu under it, so it acts when clicked. The item
    // and its Qt action must agree on that.
    EXPECT_EQ(form->MenuAbout->Action()->menu(), nullptr);

    std::array<TMenuItem*, kPaceIds.size()> paces{};
    // Looks the items up by their ids once; the menu table and the checks on the chosen pace below
    // both use this array.
    std::ranges::transform(kPaceIds, paces.begin(), [this](TCommandId pace) { return form->Item(pace); });
    // One menu with its entries from top to bottom. The two lists run in parallel, and a null item
    // marks a separator for which the window keeps no menu item.
    struct Row {
        TMenuItem* submenu;
        std::vector<TMenuItem*> items;
        QStringList captions;
    };
    // The nested menus for the paste mode and the topology have rows of their own besides their
    // places in the edit and analysis menus, so that both the entry and its contents are checked.
    const Row rows[] = {
        {form->MenuFile,
         {form->MenuSave, form->MenuLoad, form->N1, form->MenuExit},
         {QStringLiteral("状況保存(&S)"), QStringLiteral("状況読込み(&L)"), QStringLiteral("-"),
          QStringLiteral("終了(&X)")}},
        {form->Item(TCommandId::Edit),
         {form->Item(TCommandId::Undo),
          form->Item(TCommandId::Redo),
          form->Item(TCommandId::UndoSeparator),
          form->Item(TCommandId::Copy),
          form->Item(TCommandId::Paste),
          form->Item(TCommandId::Invert),
          nullptr,
          form->Item(TCommandId::Cut),
          form->Item(TCommandId::Delete),
          form->Item(TCommandId::DeleteOutside),
          nullptr,
          form->Item(TCommandId::SelectAll),
          form->Item(TCommandId::Deselect),
          nullptr,
          form->Item(TCommandId::RotateRight),
          form->Item(TCommandId::RotateLeft),
          form->Item(TCommandId::FlipLeftRight),
          form->Item(TCommandId::FlipUpDown),
          nullptr,
          form->Item(TCommandId::Fill),
          form->Item(TCommandId::PasteMode)},
         {QStringLiteral("元に戻す(&U)"),
          QStringLiteral("やり直し(&R)"),
          QStringLiteral("-"),
          QStringLiteral("コピー(&C)"),
          QStringLiteral("貼り付け(&P)"),
          QStringLiteral("反転(&I)"),
          QStringLiteral(""),
          QStringLiteral("切り取り(&T)"),
          QStringLiteral("削除(&D)"),
          QStringLiteral("外側を削除(&O)"),
          QStringLiteral(""),
          QStringLiteral("すべて選択(&A)"),
          QStringLiteral("選択解除(&N)"),
          QStringLiteral(""),
          QStringLiteral("右へ 90° 回転(&G)"),
          QStringLiteral("左へ 90° 回転(&L)"),
          QStringLiteral("左右反転(&H)"),
          QStringLiteral("上下反転(&V)"),
          QStringLiteral(""),
          QStringLiteral("乱数で埋める(&F)..."),
          QStringLiteral("貼り付けモード(&M)")}},
        {form->Item(TCommandId::PasteMode),
         {form->Item(TCommandId::PasteOr), form->Item(TCommandId::PasteOverwrite), form->Item(TCommandId::PasteXor),
          form->Item(TCommandId::PasteAnd)},
         {QStringLiteral("重ねる(&O)"), QStringLiteral("上書き(&W)"), QStringLiteral("排他的(&X)"),
          QStringLiteral("共通(&A)")}},
        {form->MenuMove,
         {form->MenuUp, form->MenuRight, form->MenuDown, form->MenuLeft},
         {QStringLiteral("上(&U)"), QStringLiteral("右(&R)"), QStringLiteral("下(&D)"), QStringLiteral("左(&L)")}},
        {form->Item(TCommandId::Pace),
         {form->Item(TCommandId::PaceUnlimited), paces[0], paces[1], paces[2], paces[3], paces[4], paces[5]},
         {QStringLiteral("無制限(&9)"), QStringLiteral("最高速(&0)"), QStringLiteral("毎秒 60 世代(&1)"),
          QStringLiteral("毎秒 30 世代(&2)"), QStringLiteral("毎秒 10 世代(&3)"), QStringLiteral("毎秒 3 世代(&4)"),
          QStringLiteral("毎秒 1 世代(&5)")}},
        {form->Item(TCommandId::Analysis),
         {form->Item(TCommandId::CycleStop), form->Item(TCommandId::Graph), form->Item(TCommandId::RuleAtlas),
          form->Item(TCommandId::ObjectList), form->Item(TCommandId::EnterRule), form->Item(TCommandId::RandomRule),
          form->Item(TCommandId::Topology)},
         {QStringLiteral("周期で停止(&S)"), QStringLiteral("生物数グラフ(&G)"), QStringLiteral("規則一覧(&B)"),
          QStringLiteral("物体一覧(&O)"), QStringLiteral("規則を入力(&U)..."), QStringLiteral("乱数規則(&R)"),
          QStringLiteral("境界(&E)")}},
        {form->Item(TCommandId::Topology),
         {form->Item(TCommandId::Wall), form->Item(TCommandId::Torus)},
         {QStringLiteral("壁(&W)"), QStringLiteral("トーラス(&T)")}},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.submenu->Caption().toStdString());
        const QList<QAction*> shown = row.submenu->Submenu()->actions();
        // The number of entries is checked first, since the loop reads the shown actions and the
        // captions by the same index. An entry too many in a menu fails here as well.
        ASSERT_EQ(shown.size(), static_cast<qsizetype>(row.items.size()));
        for (std::size_t i = 0; i < row.items.size(); ++i) {
            // A separator without an id is known by its caption alone.
            const QAction* action = shown[static_cast<qsizetype>(i)];
            if (row.items[i] != nullptr) {
                EXPECT_EQ(action, row.items[i]->Action()) << "place " << i;
            }
            // A separator with a menu item has the caption "-", while one without has the empty
            // text of its action. That is why the captions in the table hold both forms.
            const QString caption = row.items[i] != nullptr ? row.items[i]->Caption() : action->text();
            EXPECT_EQ(caption, row.captions[static_cast<qsizetype>(i)]);
        }
    }
    EXPECT_TRUE(form->N1->Action()->isSeparator());
    EXPECT_TRUE(form->Item(TCommandId::UndoSeparator)->Action()->isSeparator());

    // The menus the window had before the edit and pace menus have no shortcut.
    for (TMenuItem* item : {form->MenuFile, form->MenuSave, form->MenuLoad, form->MenuExit, form->MenuMove,
                            form->MenuUp, form->MenuRight, form->MenuDown, form->MenuLeft, form->MenuAbout}) {
        SCOPED_TRACE(item->Caption().toStdString());
        EXPECT_TRUE(item->Enabled());
        EXPECT_TRUE(item->Available());
        EXPECT_TRUE(item->Action()->shortcut().isEmpty());
    }
    const auto keys = [](const char* text) { return QKeySequence(QString::fromLatin1(text)); };
    EXPECT_EQ(form->Item(TCommandId::Undo)->ShortCuts(), QList<QKeySequence>{keys("Ctrl+Z")});
    // Redo has two shortcuts and their order counts, as the lists are compared as a whole.
    EXPECT_EQ(form->Item(TCommandId::Redo)->ShortCuts(), (QList<QKeySequence>{keys("Ctrl+Y"), keys("Ctrl+Shift+Z")}));
    EXPECT_EQ(form->Item(TCommandId::Copy)->ShortCuts(), QList<QKeySequence>{keys("Ctrl+C")});
    EXPECT_EQ(form->Item(TCommandId::Paste)->ShortCuts(), QList<QKeySequence>{keys("Ctrl+V")});
    const std::pair<TCommandId, const char*> editKeys[] = {{TCommandId::Cut, "Ctrl+X"},
                                                           {TCommandId::Delete, "Del"},
                                                           {TCommandId::DeleteOutside, "Shift+Del"},
                                                           {TCommandId::SelectAll, "Ctrl+A"},
                                                           {TCommandId::Deselect, "Esc"},
                                                           {TCommandId::RotateRight, "Ctrl+R"},
                                                           {TCommandId::RotateLeft, "Ctrl+L"},
                                                           {TCommandId::FlipLeftRight, "Ctrl+H"},
                                                           {TCommandId::FlipUpDown, "Ctrl+Shift+H"},
                                                           {TCommandId::Fill, "Ctrl+F"},
                                                           {TCommandId::PasteOr, "Ctrl+1"},
                                                           {TCommandId::PasteOverwrite, "Ctrl+2"},
                                                           {TCommandId::PasteXor, "Ctrl+3"},
                                                           {TCommandId::PasteAnd, "Ctrl+4"}};
    for (const auto& [id, key] : editKeys) {
        EXPECT_EQ(form->Item(id)->ShortCuts(), QList<QKeySequence>{keys(key)}) << key;
    }
    // Without a selection only its removal and the clearing around it wait.
    EXPECT_TRUE(form->Item(TCommandId::Cut)->Available());
    EXPECT_FALSE(form->Item(TCommandId::DeleteOutside)->Available());
    EXPECT_FALSE(form->Item(TCommandId::Deselect)->Available());
    // The first paste mode, the one that keeps the live cells already there, is in force at the
    // start.
    EXPECT_TRUE(form->Item(TCommandId::PasteOr)->Checked());
    EXPECT_EQ(form->Item(TCommandId::EnterRule)->ShortCuts(), QList<QKeySequence>{keys("Ctrl+U")});
    EXPECT_EQ(form->Item(TCommandId::RandomRule)->ShortCuts(), QList<QKeySequence>{keys("Ctrl+Shift+R")});
    // Nothing to undo or redo yet; copy and paste are there.
    EXPECT_FALSE(form->Item(TCommandId::Undo)->Available());
    EXPECT_FALSE(form->Item(TCommandId::Redo)->Available());
    EXPECT_TRUE(form->Item(TCommandId::Copy)->Available());
    EXPECT_TRUE(form->Item(TCommandId::Paste)->Available());
    // The fastest pace is chosen, and the paces are radio items.
    for (std::size_t i = 0; i < paces.size(); ++i) {
        SCOPED_TRACE(paces[i]->Caption().toStdString());
        EXPECT_TRUE(paces[i]->Available());
        EXPECT_TRUE(paces[i]->Action()->isCheckable());
        // Exactly one pace is checked, the first in kPaceIds, and the others must not be.
        EXPECT_EQ(paces[i]->Checked(), i == 0);
        EXPECT_TRUE(paces[i]->ShortCuts().isEmpty());
    }
    EXPECT_FALSE(form->Item(TCommandId::PaceUnlimited)->Checked());
    // The fastest pace means no waiting between generations: the run's period is zero. The menu
    // mark above and this value must agree, or the window would show a pace other than the one it
    // runs at.
    EXPECT_EQ(form->RunThread().Period().count(), 0);
}

TEST_F(Startup, FileDialogsHaveTheirExtensionFiltersAndOptions) {
    EXPECT_EQ(form->SaveDialog.DefaultExt, QStringLiteral("lfd"));
    // The filter alternates between a description and its patterns, divided by "|", so this one
    // has two entries. The patterns name both lower and upper case, so that a file is listed
    // either way where the file system tells them apart.
    EXPECT_EQ(form->SaveDialog.Filter, QStringLiteral("状況データ(*.lfd;*.LFD)|*.lfd;*.LFD|すべてのファイル|*.*"));
    // Saving asks before it replaces a file; opening, further down, insists that the file exists.
    EXPECT_EQ(form->SaveDialog.Options, TOpenOptions{ofOverwritePrompt | ofHideReadOnly});
    EXPECT_TRUE(form->SaveDialog.FileName.isEmpty());

    EXPECT_EQ(form->OpenDialog.DefaultExt, QStringLiteral("lfd"));
    // Four entries: all readable formats together, board files, pattern files, and all files. The
    // combined one comes first, so that it is the one a dialog starts with.
    EXPECT_EQ(form->OpenDialog.Filter,
              QStringLiteral("読み込めるすべての形式 (*.lfd;*.rle;*.cells)|*.lfd;*.LFD;*.rle;*.RLE;*.cells;*.CELLS|"
                             "状況データ|*.lfd;*.LFD|パターン (*.rle;*.cells)|*.rle;*.RLE;*.cells;*.CELLS|"
                             "すべてのファイル|*.*"));
    EXPECT_EQ(form->OpenDialog.Options, TOpenOptions{ofHideReadOnly | ofFileMustExist});
    EXPECT_TRUE(form->OpenDialog.FileName.isEmpty());
}

// Every text that the controls show, to check that their font can draw it.
QString AllTexts(const TForm1& form) {
    // The controls whose text is taken as it stands. The selectors, the menus and the texts that
    // appear later are added below.
    const std::vector<const QWidget*> controls = {form.xZahyo,      form.yZahyo,      form.CtrButton, form.creN,
                                                  form.Panel1,      form.NextButton,  form.sedaiP,    form.ClearButton,
                                                  form.MsaveButton, form.MloadButton, form.RandButton};
    QString texts;
    for (const QWidget* control : controls) {
        texts += TextOf(control);
    }
    for (const TRadioGroup* group : form.RuleGroups()) {
        // Joined without anything between them: the result is a heap of characters to look up in
        // the font, not a text to read.
        texts += group->Caption() + group->Items().join(QString());
    }
    // This text and the next are not on the fresh window, so they are written out here; otherwise
    // a missing character would go unnoticed until a run.
    texts += QStringLiteral("中止(&C)");     // the auto-run button during a run
    texts += QStringLiteral("全滅静止周期"); // the fate texts
    // Goes one level below the menu bar. The title of a menu nested in another is taken, its
    // entries are not.
    for (const QAction* submenu : form.menuBar()->actions()) {
        texts += submenu->text();
        // An entry that acts directly, such as the About entry, has no menu to walk through.
        if (submenu->menu() != nullptr) {
            for (const QAction* item : submenu->menu()->actions()) {
                texts += item->text();
            }
        }
    }
    return texts;
}

TEST_F(Startup, FontsAreTheSystemGothicAndDrawEveryJapaneseText) {
    struct Row {
        const char* name;
        const QWidget* widget;
        int pixelSize;
    };
    // The rule panel and what it contains use 11 pixels, the window and the other controls 12. A
    // selector and one of its items are listed too, as they must take over the panel's size and
    // not the window's.
    const Row rows[] = {
        {"window", form.get(), 12},
        {"CtrButton", form->CtrButton, 12},
        {"creN", form->creN, 12},
        {"Panel1", form->Panel1, 12},
        {"MloadButton", form->MloadButton, 12},
        {"xZahyo", form->xZahyo, 12},
        {"ruleP", form->ruleP, 11},
        {"selector 4", form->RuleGroups()[4], 11},
        {"item 維持 of selector 8", form->RuleGroups()[8]->ItemButton(1), 11},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        const QFont font = row.widget->font();
        // These are the properties asked for. They would hold even if no such font were installed,
        // so the resolved font is examined after them.
        EXPECT_EQ(font.family(), kSystemFamily);
        EXPECT_EQ(font.pixelSize(), row.pixelSize);
        EXPECT_EQ(font.weight(), QFont::Normal);
        EXPECT_FALSE(font.italic());

        // What the font database actually draws with: a Japanese font at the
        // exact pixel size, not a fallback that shows boxes.
        const QFontInfo resolved(font);
        EXPECT_EQ(resolved.pixelSize(), row.pixelSize);
        EXPECT_TRUE(QFontDatabase::writingSystems(resolved.family()).contains(QFontDatabase::Japanese))
            << "resolved to " << resolved.family().toStdString();
        // The raw font gives access to the character table of one font file, without the
        // substitution that ordinary drawing does.
        const QRawFont raw = QRawFont::fromFont(font, QFontDatabase::Japanese);
        // An invalid raw font can answer nothing, so the test ends here instead of failing once
        // for each character.
        ASSERT_TRUE(raw.isValid());
        EXPECT_EQ(raw.familyName(), resolved.family());
        const QString texts = AllTexts(*form);
        // Going through the text by code points keeps a character together that QString stores as
        // two units. On failure the code is printed in hexadecimal.
        for (const char32_t c : texts.toStdU32String()) {
            EXPECT_TRUE(raw.supportsCharacter(c)) << "U+" << std::hex << static_cast<unsigned>(c);
        }
    }
}

TEST_F(Startup, WindowIconIs32By32In16Colours) {
    const QImage icon = WindowIconImage();
    EXPECT_EQ(icon.size(), QSize(32, 32));
    EXPECT_LE(icon.colorCount(), 16);
    // An image without a palette reports 0 colours, which would pass the limit of 16. Asking for
    // more than 0 proves that the icon really has a palette.
    EXPECT_GT(icon.colorCount(), 0);
    ASSERT_FALSE(form->windowIcon().isNull());
    EXPECT_TRUE(form->windowIcon().availableSizes().contains(QSize(32, 32)));
    // The window's icon has been through a pixmap and may have another format, so both are
    // converted before the pixels are compared.
    const QImage shown = form->windowIcon().pixmap(QSize(32, 32)).toImage().convertToFormat(QImage::Format_RGB32);
    EXPECT_EQ(shown, icon.convertToFormat(QImage::Format_RGB32));
}

TEST_F(Startup, TabOrderRunsFromTheAutoRunButtonThroughTheRulePanelToTheButtons) {
    // A snapshot enables the restore button, so that every button is a stop.
    form->MsaveButton->click();
    ASSERT_TRUE(form->MloadButton->isEnabled());
    form->show();
    form->activateWindow();
    // Keyboard focus belongs to the active window, so the test waits for activation before it sets
    // the focus and sends keys.
    ASSERT_TRUE(QTest::qWaitForWindowActive(form.get()));
    form->CtrButton->setFocus();
    ASSERT_EQ(QApplication::focusWidget(), form->CtrButton);

    // Tab once round the window; a radio item stands for its selector.
    std::vector<const QWidget*> stops;
    // The limit ends the walk should the focus never come back to the start. 15 stops are
    // expected, so 40 leaves ample room, and a longer walk fails in the comparison.
    for (int press = 0; press < 40; ++press) {
        const QWidget* focused = QApplication::focusWidget();
        ASSERT_NE(focused, nullptr);
        // At the first pass the focus is on the starting button by design; meeting it again later
        // means that the round is complete.
        if (press > 0 && focused == form->CtrButton) {
            break;
        }
        // The focus sits on a radio item whose parent is the selector. A selector that took Tab at
        // more than one of its items would show up here repeatedly and fail the comparison.
        const auto* group = dynamic_cast<const TRadioGroup*>(focused->parentWidget());
        stops.push_back(group != nullptr ? group : focused);
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
    }

    // The auto-run button, nine selectors and five buttons, 15 stops in all. The panels are
    // missing on purpose, as they take no focus.
    std::vector<const QWidget*> expected = {form->CtrButton};
    for (const TRadioGroup* group : form->RuleGroups()) {
        expected.push_back(group);
    }
    for (const QWidget* button :
         {form->NextButton, form->ClearButton, form->MsaveButton, form->MloadButton, form->RandButton}) {
        expected.push_back(button);
    }
    EXPECT_EQ(stops, expected);
}

// A board file carrying this rule table, dropped onto the window.
void DropBoardWithRules(TForm1& form, const TRuleTable& rules, const QTemporaryDir& dir) {
    TBoardState state{};
    state.rules = rules;
    // One live cell, so that the loaded board can be told from the blank one by its population of
    // 1.
    state.cells[5] = 1;
    const QString name = dir.filePath(QStringLiteral("rules.lfd"));
    SaveBoardFile(std::filesystem::path(name.toStdString()), state);

    QMimeData data;
    // The data stays on the stack of this function; both events below point to it and are
    // delivered before it goes.
    data.setUrls({QUrl::fromLocalFile(name)});
    QDragEnterEvent enter(QPoint(100, 100), Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(&form, &enter);
    // The window has to accept the file when it enters, or no drop would follow on a real desktop.
    // A failed ASSERT leaves this helper alone; the calling test goes on and fails at its own
    // checks.
    ASSERT_TRUE(enter.isAccepted());
    QDropEvent drop(QPointF(100, 100), Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(&form, &drop);
    ASSERT_TRUE(drop.isAccepted());
}

TEST_F(Startup, LoadedRuleCodesSelectTheirItemsAndStayAsLoaded) {
    const QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    // The codes 0, 1 and 2 are the regular ones. 3 and 7 lie above them, -1 and -5 below, so both
    // sides are tried with a near and a far value.
    const TRuleTable rules = {0, 1, 2, 3, 7, -1, -5, 2, 2};
    DropBoardWithRules(*form, rules, dir);

    // Above 2 selects "死"; below 0 selects nothing.
    EXPECT_EQ(Selections(), (std::vector<int>{0, 1, 2, 2, 2, -1, -1, 2, 2}));
    // Selectors 5 and 6 carry the negative codes. An index of -1 alone would not show whether a
    // button is still marked from the rule that was there before, so the buttons are looked at one
    // by one.
    for (int i : {5, 6}) {
        for (int item = 0; item < 3; ++item) {
            EXPECT_FALSE(form->RuleGroups()[static_cast<std::size_t>(i)]->ItemButton(item)->isChecked())
                << "selector " << i << " item " << item;
        }
    }
    // Showing the rule must not write the selectors back: the board keeps 7 although the selector
    // shows 2, and -5 although it shows nothing.
    EXPECT_EQ(form->Board().rules, rules);
    EXPECT_EQ(form->Board().population, 1);
    EXPECT_EQ(form->creN->Caption(), QStringLiteral("生物数 1"));
}

TEST_F(Startup, AboutBoxCarriesTheApplicationTitleAndTheVersion) {
    QString title;
    QString text;
    // Starts with a value that differs from the expected one, so that the check on the icon fails
    // if the box was never read.
    QMessageBox::Icon icon = QMessageBox::Warning;
    QStringList buttons;
    // Set up before the click, because the box holds the click until it is answered. The variables
    // are captured by reference and are still alive at that moment.
    WhenModal([&](QWidget* dialog) {
        title = dialog->windowTitle();
        // For a dialog of another kind the text and the buttons stay empty, and the checks below
        // fail instead of a null pointer being used.
        if (auto* box = qobject_cast<QMessageBox*>(dialog)) {
            text = box->text();
            icon = box->icon();
            for (const QAbstractButton* button : box->buttons()) {
                buttons << button->text();
            }
        }
        // Outside the condition, so that another kind of dialog is answered too and does not leave
        // the test waiting.
        ClickButton(dialog, QStringLiteral("OK"));
    });
    form->MenuAbout->Click();

    EXPECT_TRUE(TakeModalSeen());
    EXPECT_EQ(title, QStringLiteral("ゾルテミア"));
    // Just the beginning is compared, so the text may go on after the version.
    EXPECT_TRUE(text.startsWith(QStringLiteral("ゾルテミア Version1.12"))) << text.toStdString();
    EXPECT_EQ(icon, QMessageBox::NoIcon);
    EXPECT_EQ(buttons, QStringList{QStringLiteral("OK")});
    // The box must be gone once the click has returned, with nothing left to block the window.
    EXPECT_EQ(QApplication::activeModalWidget(), nullptr);
}

} // namespace
