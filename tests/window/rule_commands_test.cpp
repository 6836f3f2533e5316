// SPDX-License-Identifier: GPL-3.0-or-later
// The rule typed in "規則を入力", drawn by "乱数規則", and the rule's title on
// screen: each a step of the history that the selectors and the title follow.
#include <QDialogButtonBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QLayout>

#include "command_fixture.h"
#include "engine/rule_names.h"
#include "engine/rule_notation.h"
#include "engine/rule_number.h"
#include "modal.h"
#include "platform/clipboard.h"
#include "window/rule_input_dialog.h"
#include "temp_folder.h"

namespace {

// The nine codes, from 0 neighbours to 8, are read as a base 3 number with the code for 0
// neighbours as the highest digit: 222012000 is 2*6561 + 2*2187 + 2*729 + 0 + 1*81 + 2*27 = 19089.
constexpr std::int32_t kDayAndNight = 19089; // B3678/S34678
// One code for each neighbour count from 0 to 8: 0 is birth and survival, 1 survival alone, 2
// death. So 3, 6, 7 and 8 hold 0, and 4 holds 1 because it stands in S34678 but not in B3678.
// Birth without survival has no code, which is why such rules are refused.
const Selection kDayAndNightCodes = {2, 2, 2, 0, 1, 2, 0, 0, 0};

// Drives the rule dialog through its menu item, so the tests cover the path from the command to
// the board, not the dialog by itself.
class RuleCommandsTest : public WindowTest {
protected:
    // Opens the dialog from the menu; `act` gets it open and must close it.
    void EnterRule(const std::function<void(TRuleInputDialog&)>& act) {
        // Set up before the click, because the dialog is modal: Click() comes back only when `act`
        // has closed it. That is also why `act` may be used by reference here.
        WhenModal([&](QWidget* dialog) {
            auto* input = dynamic_cast<TRuleInputDialog*>(dialog);
            // A failed ASSERT leaves just this lambda, not the test that called EnterRule().
            ASSERT_NE(input, nullptr);
            act(*input);
        });
        form->Item(TCommandId::EnterRule)->Click();
        // Without this a menu item that opens nothing would pass unnoticed, since `act` and the
        // checks inside it would never run.
        ASSERT_TRUE(TakeModalSeen()) << "no dialog opened";
    }
    static QPushButton* Ok(TRuleInputDialog& dialog) { return dialog.Buttons->button(QDialogButtonBox::Ok); }
    // Read from the panel on screen and not worked out from the board, so a title that was not
    // refreshed shows up.
    QString Title() const { return form->ruleTitleP->Caption(); }
};

TEST_F(RuleCommandsTest, TypedNameIsOneStepThatUndoTakesBack) {
    EXPECT_EQ(Title(), QStringLiteral("B3/S23 Life"));
    EnterRule([](TRuleInputDialog& dialog) {
        EXPECT_EQ(dialog.Text->text(), QStringLiteral("B3/S23")) << "opens on the rule in use";
        // Typed in small letters on purpose: the feedback and the title must answer with the name
        // as the table spells it. The feedback is read right after setText(), so it has to be
        // updated at once.
        dialog.Text->setText(QStringLiteral("day & night"));
        EXPECT_EQ(dialog.Feedback->text(),
                  QStringLiteral("B3678/S34678 Day & Night\n規則番号 19089、コード 222012000"));
        // click() does nothing on a disabled button, so a refused text is told apart here from an
        // OK that has no effect.
        ASSERT_TRUE(Ok(dialog)->isEnabled());
        Ok(dialog)->click();
    });
    // Board, selectors and title are three views of the same rule, and each is checked because
    // each is updated on its own.
    EXPECT_EQ(RuleNumber(form->Board().rules), kDayAndNight);
    EXPECT_EQ(Selected(), kDayAndNightCodes);
    EXPECT_EQ(Title(), QStringLiteral("B3678/S34678 Day & Night"));
    form->Item(TCommandId::Undo)->Click();
    EXPECT_EQ(RuleNumber(form->Board().rules), kLife);
    EXPECT_EQ(Title(), QStringLiteral("B3/S23 Life"));
    // The history was empty at the start, so a single undo that empties it again also shows that
    // opening the dialog and typing left no steps.
    EXPECT_FALSE(form->History().CanUndo()) << "the rule was one step";
    form->Item(TCommandId::Redo)->Click();
    EXPECT_EQ(Selected(), kDayAndNightCodes);
}

TEST_F(RuleCommandsTest, EveryFormIsReadAndRefusalsSayWhyInJapanese) {
    // `feedback` holds only the beginning of the expected text, which lets a case stop after the
    // part it is about.
    struct Case {
        QString text;
        QString feedback; // its start
        bool ok;
    };
    // Digits are told apart by form: 16172 is a rule number, and the nine digits of 221022222 are
    // the codes. There are 3^9 = 19683 rules, so 19683 is one past the last number. In 221032222
    // the fifth digit belongs to 4 neighbours, as the count starts at 0, and 3 is no code.
    const std::vector<Case> cases = {
        {QStringLiteral("16172"), QStringLiteral("B3/S12345 Maze\n規則番号 16172、コード 211011222"), true},
        {QStringLiteral("221022222"), QStringLiteral("B3/S23 Life\n"), true},
        {QStringLiteral("b36s236"), QStringLiteral("B36/S236\n規則番号"), true},
        {QStringLiteral("B36/S23"), QStringLiteral("規則 B36/S23 は使えません: 6 で誕生しますが 6 で生存しません。"),
         false},
        {QStringLiteral("HighLife"),
         QStringLiteral("規則 HighLife (B36/S23) は使えません: 6 で誕生しますが 6 で生存しません。"), false},
        {QStringLiteral("seeds"), QStringLiteral("規則 seeds (B2/S) は使えません: 2 で誕生しますが 2 で生存しません。"),
         false},
        {QStringLiteral("Sneeds"), QStringLiteral("規則 Sneeds は使えません: その名前の規則は知りません。"), false},
        {QStringLiteral("day and night"), QStringLiteral("B3678/S34678 Day & Night\n"), true},
        {QStringLiteral("１８４６７"), QStringLiteral("規則 １８４６７ は使えません: 1 文字目の 「１」 が読めません。"),
         false},
        {QStringLiteral("19683"), QStringLiteral("規則 19683 は使えません: 規則番号は 0 から 19682 までです。"), false},
        {QStringLiteral("221032222"),
         QStringLiteral("規則 221032222 は使えません: 5 桁目 (周辺の生物数 4) が 3 です。"), false},
        {QStringLiteral("B2ce/S12"), QStringLiteral("規則 B2ce/S12 は使えません: 非トータリスティック"), false},
        {QStringLiteral("B3/S23/3"), QStringLiteral("規則 B3/S23/3 は使えません: Generations"), false},
        {QStringLiteral(""), QStringLiteral("規則が空です。"), false},
    };
    // All cases go through one open dialog, alternating good and bad texts, so the feedback and
    // the OK button must follow each change in both directions. The last text is the empty one,
    // which leaves a refused text in the field for the Enter below.
    EnterRule([&](TRuleInputDialog& dialog) {
        for (const Case& c : cases) {
            dialog.Text->setText(c.text);
            EXPECT_TRUE(dialog.Feedback->text().startsWith(c.feedback)) << dialog.Feedback->text().toStdString();
            EXPECT_EQ(Ok(dialog)->isEnabled(), c.ok) << c.text.toStdString();
        }
        // Enter on a refused text accepts nothing; Esc leaves.
        PressKey(&dialog, Qt::Key_Return);
        // Still open after Enter, so the key did not get round the disabled OK button.
        EXPECT_TRUE(dialog.isVisible());
        PressKey(&dialog, Qt::Key_Escape);
    });
    // Accepted texts were typed too, but only OK applies a rule, so after Esc the board and the
    // history are untouched.
    EXPECT_EQ(RuleNumber(form->Board().rules), kLife);
    EXPECT_FALSE(form->History().CanUndo());
}

// Golly's suffix after any form of the rule sets the topology too, shown
// before the rule and taken in the rule's step; without one it stays.
TEST_F(RuleCommandsTest, TypedSuffixSetsTheTopologyInTheRulesStep) {
    // `feedback` is compared in full here, because the topology word at its front is what matters.
    struct Typed {
        QString text;
        QString feedback;
        TTopology topology; // after OK
        QString title;
    };
    // The order counts, as each rule is typed into the game the one before left. The second has no
    // suffix and keeps the torus of the first, the third goes back to the walls, and the fourth
    // returns to the torus. The feedback names a topology only if one was typed, and the title
    // names only the torus.
    const std::vector<Typed> typed = {
        {QStringLiteral("Day & Night:T96,96"),
         QStringLiteral("トーラス B3678/S34678 Day & Night\n規則番号 19089、コード 222012000"), TTopology::Torus,
         QStringLiteral("トーラス B3678/S34678 Day & Night")},
        {QStringLiteral("18467"), QStringLiteral("B3/S23 Life\n規則番号 18467、コード 221022222"), TTopology::Torus,
         QStringLiteral("トーラス B3/S23 Life")},
        {QStringLiteral("221022222:p96,96"), QStringLiteral("壁 B3/S23 Life\n規則番号 18467、コード 221022222"),
         TTopology::Wall, QStringLiteral("B3/S23 Life")},
        {QStringLiteral("18467:T96,96"), QStringLiteral("トーラス B3/S23 Life\n規則番号 18467、コード 221022222"),
         TTopology::Torus, QStringLiteral("トーラス B3/S23 Life")},
    };
    // The topology found before each rule, kept so that the undo loop can check every step back
    // and not just the last.
    std::vector<TTopology> before;
    for (const Typed& t : typed) {
        SCOPED_TRACE(t.text.toStdString());
        before.push_back(form->Document().Topology());
        const std::size_t steps = form->History().UndoCount();
        EnterRule([&](TRuleInputDialog& dialog) {
            dialog.Text->setText(t.text);
            EXPECT_EQ(dialog.Feedback->text(), t.feedback);
            ASSERT_TRUE(Ok(dialog)->isEnabled());
            Ok(dialog)->click();
        });
        EXPECT_EQ(form->Document().Topology(), t.topology);
        // The menu's check mark has to follow as well, although the topology came from the dialog
        // and not from the menu.
        EXPECT_EQ(form->Item(TCommandId::Torus)->Checked(), t.topology == TTopology::Torus);
        EXPECT_EQ(Title(), t.title);
        EXPECT_EQ(form->History().UndoCount(), steps + 1) << "rule and topology are one step";
    }
    // Each undo takes back a rule and its topology together.
    for (std::size_t i = typed.size(); i-- > 0;) {
        // The index runs from the last rule down to the first, so undoing rule i must bring back
        // the topology noted before it. The loop tests i before lowering it, which lets an
        // unsigned index reach 0 and stop there.
        form->Item(TCommandId::Undo)->Click();
        EXPECT_EQ(form->Document().Topology(), before[i]) << typed[i].text.toStdString();
    }
    // Four undos for four rules lead back to the starting game, with nothing left over in the
    // history.
    EXPECT_EQ(RuleNumber(form->Board().rules), kLife);
    EXPECT_FALSE(form->History().CanUndo());
}

// However long the rule typed, the dialog keeps its width and the reason
// for the refusal fits the feedback under the field.
TEST_F(RuleCommandsTest, ALongRuleLeavesTheDialogsWidthAndItsReasonInSight) {
    // Each rule is about 1200 characters long and is refused for a different reason: a letter
    // after a valid start, an unknown name, and a torus of 96 × 97 behind a name padded with
    // spaces. The reason must still be in the feedback, whatever is done to the long text.
    const std::vector<std::pair<QString, QString>> cases = {
        {QStringLiteral("B3/S23") + QString(1194, QLatin1Char('x')), QStringLiteral("7 文字目の 「x」 が読めません。")},
        {QString(1200, QLatin1Char('a')), QStringLiteral("その名前の規則は知りません。")},
        {QStringLiteral("Seeds") + QString(1195, QLatin1Char(' ')) + QStringLiteral(":T96,97"),
         QStringLiteral("盤面の形")},
    };
    EnterRule([&](TRuleInputDialog& dialog) {
        // A layout normally waits for the event loop before it settles. Activating it makes the
        // width measured next the real one, and the same is done after each text.
        dialog.layout()->activate();
        const int width = dialog.width();
        for (const auto& [text, reason] : cases) {
            dialog.Text->setText(text);
            dialog.layout()->activate();
            const QString feedback = dialog.Feedback->text();
            EXPECT_TRUE(feedback.contains(reason)) << feedback.toStdString();
            EXPECT_EQ(dialog.width(), width);
            const QRect room = dialog.Feedback->contentsRect();
            // Works out the space the text needs when wrapped to the label's width. The result can
            // be larger than the room passed in, and that is what the two checks below look for.
            const QRect needed =
                dialog.Feedback->fontMetrics().boundingRect(room, Qt::AlignLeft | Qt::TextWordWrap, feedback);
            // Width is checked along with height, because word wrap cannot break a run of letters
            // without spaces, and such a run would stick out at the side.
            EXPECT_LE(needed.width(), room.width()) << feedback.toStdString();
            EXPECT_LE(needed.height(), room.height()) << feedback.toStdString();
        }
        PressKey(&dialog, Qt::Key_Escape);
    });
}

TEST_F(RuleCommandsTest, PickingANamedRuleFromTheList) {
    EnterRule([](TRuleInputDialog& dialog) {
        ASSERT_EQ(dialog.Names->count(), static_cast<int>(NamedRules().size()));
        // Matched by its beginning, so the entry may show more than the name.
        const auto found = dialog.Names->findItems(QStringLiteral("Vote"), Qt::MatchStartsWith);
        ASSERT_EQ(found.size(), 1);
        dialog.Names->setCurrentItem(found.front());
        // Picking an entry writes the bare name into the field, so from there on it is read like a
        // typed rule.
        EXPECT_EQ(dialog.Text->text(), QStringLiteral("Vote"));
        // The counterpart of Enter on a refused text: with a good rule in the field it accepts and
        // closes the dialog.
        PressKey(&dialog, Qt::Key_Return);
    });
    EXPECT_EQ(form->Board().rules, *ParseRule("B5678/S45678"));
    EXPECT_EQ(Title(), QStringLiteral("B5678/S45678 Vote"));
}

TEST_F(RuleCommandsTest, TitleFollowsTheSelectorsALoadAndTheRuleBrowser) {
    // Code 0 for 6 neighbours adds birth and survival at 6, turning B3/S23 into B36/S236. That
    // rule has no name in the title, which then shows the notation alone.
    Select(6, 0);
    EXPECT_EQ(Title(), QStringLiteral("B36/S236"));
    auto board = EmptyBoard();
    board->rules = *ParseRule("Stains");
    // Replaces the whole game at once, standing in for a load without needing a file.
    form->Document().Replace(*board);
    EXPECT_EQ(Title(), QStringLiteral("B3678/S235678 Stains"));
    form->ApplyRules(RuleOfNumber(kLife)); // what a tile's click does
    EXPECT_EQ(Title(), QStringLiteral("B3/S23 Life"));
    // One undo leads back to Stains and not to Life or B36/S236, so applying the rule was a step
    // of its own.
    form->Item(TCommandId::Undo)->Click();
    EXPECT_EQ(Title(), QStringLiteral("B3678/S235678 Stains"));
}

// The rule drawn is not known beforehand, so everything is checked against what the board holds
// after the click. Several draws make it likelier that a view which lags behind is caught.
TEST_F(RuleCommandsTest, RandomRuleIsOneStepAndShown) {
    for (int draw = 0; draw < 5; ++draw) {
        const TRuleTable before = form->Board().rules;
        form->Item(TCommandId::RandomRule)->Click();
        const TRuleTable drawn = form->Board().rules;
        EXPECT_EQ(Title().toStdString(), RuleTitle(drawn));
        EXPECT_EQ(Selected(), (Selection{drawn[0], drawn[1], drawn[2], drawn[3], drawn[4], drawn[5], drawn[6], drawn[7],
                                         drawn[8]}));
        // A draw can hit the rule already in use, and then there is no change for an undo to show.
        if (drawn != before) {
            form->Item(TCommandId::Undo)->Click();
            EXPECT_EQ(form->Board().rules, before) << "one step";
            // Puts the drawn rule back, so the next draw starts from it.
            form->Item(TCommandId::Redo)->Click();
        }
    }
}

// A title too long for its panel would be cut off, so the widest one is measured in the panel's
// own font.
TEST_F(RuleCommandsTest, TheLongestTitleFitsItsPanel) {
    const QFontMetrics metrics(form->ruleTitleP->font());
    int widest = 0;
    for (const TNamedRule& named : NamedRules()) {
        widest =
            std::max(widest, metrics.horizontalAdvance(QString::fromStdString(RuleTitle(*ParseRule(named.notation)))));
    }
    // A rule without a name shows its notation alone, and this one has every digit on both sides,
    // the longest a notation gets. It is measured besides the named rules because a long name can
    // make a shorter notation wider.
    widest = std::max(widest, metrics.horizontalAdvance(QStringLiteral("B012345678/S012345678")));
    EXPECT_LE(widest, form->ruleTitleP->contentsRect().width());
}

// A blinker under Day & Night, pasted centred onto an empty Life board.
const QString kDayAndNightBlinker = QStringLiteral("x = 3, y = 1, rule = B3678/S34678\n3o!\n");

// The pattern's rule and the board's differ in each case, so the question must come up each time,
// and `population` and `rule` tell which parts the answer took.
struct PasteAnswer {
    const char* name;
    QString button;    // clicked in the question; empty: Esc
    int population;    // after the paste
    std::int32_t rule; // after the paste
};

TEST_F(RuleCommandsTest, PastedPatternUnderAnotherRuleAsksAndEachAnswerDoesItsPart) {
    // The blinker has three cells and the board starts empty, so 3 means the cells were pasted and
    // 0 that nothing was. The rule number tells the first two answers apart.
    const PasteAnswer answers[] = {
        {"はい: cells and rule, one step", QStringLiteral("はい(&Y)"), 3, kDayAndNight},
        {"いいえ: cells only", QStringLiteral("いいえ(&N)"), 3, kLife},
        {"Esc: nothing", QString(), 0, kLife},
    };
    ShowWindow();
    MovePointer(QPoint(-200, 300)); // off the board: the paste is centred
    for (const PasteAnswer& answer : answers) {
        SCOPED_TRACE(answer.name);
        // Every answer starts from an empty Life board. Without the reset, the rule taken by はい
        // could match the pattern's, and no question would come.
        form->Document().Clear();
        form->Document().SetRules(RuleOfNumber(kLife));
        // Counted after the reset, which may add steps of its own.
        const std::size_t stepsBefore = form->History().UndoCount();
        SetClipboardText(kDayAndNightBlinker);
        SeenBox seen;
        WhenModal([&](QWidget* dialog) {
            // Described before it is answered, since the text and the buttons can be read only
            // while the box is open.
            seen = Describe(dialog);
            if (answer.button.isEmpty()) {
                PressKey(dialog, Qt::Key_Escape);
            } else {
                ClickButton(dialog, answer.button);
            }
        });
        form->Item(TCommandId::Paste)->Click();
        ASSERT_TRUE(TakeModalSeen()) << "no question was asked";
        EXPECT_EQ(seen.text,
                  QStringLiteral("パターンの規則は B3678/S34678 Day & Night、盤面の規則は B3/S23 Life です。\n"
                                 "パターンの規則も取り込みますか？\n\n"
                                 "はい: セルと規則を貼り付けます。\nいいえ: セルだけを貼り付けます。"));
        // The platform style decides the order of the buttons, so they are sorted to make the
        // comparison hold under any style.
        QStringList buttons = seen.buttons; // in the style's order
        buttons.sort();
        EXPECT_EQ(buttons, (QStringList{QStringLiteral("いいえ(&N)"), QStringLiteral("はい(&Y)"),
                                        QStringLiteral("キャンセル")}));
        EXPECT_EQ(form->Board().population, answer.population);
        EXPECT_EQ(RuleNumber(form->Board().rules), answer.rule);
        EXPECT_EQ(Title().toStdString(), RuleTitle(form->Board().rules));
        // Pasted cells stand for a paste that happened: はい and いいえ add one step, Esc none. Taking
        // the rule along must not make it two.
        EXPECT_EQ(form->History().UndoCount(), stepsBefore + (answer.population > 0 ? 1U : 0U));
        if (answer.population > 0) {
            // A single undo has to remove the cells and also bring Life back. Were the rule a step
            // of its own, one of the two would remain.
            form->Item(TCommandId::Undo)->Click();
            EXPECT_EQ(form->Board().population, 0);
            EXPECT_EQ(RuleNumber(form->Board().rules), kLife) << "cells and rule were one step";
        }
    }
}

// B36/S23 has birth at 6 without survival, which the board has no code for. There is no rule to
// offer, so the box explains why and asks only whether the cells should come alone.
TEST_F(RuleCommandsTest, PastedRuleTheBoardCannotRunIsSaidAndOnlyCellsCome) {
    ShowWindow();
    MovePointer(QPoint(-200, 300));
    SetClipboardText(QStringLiteral("x = 3, y = 1, rule = B36/S23\n3o!\n"));
    SeenBox seen;
    WhenModal([&](QWidget* dialog) {
        seen = Describe(dialog);
        ClickButton(dialog, QStringLiteral("OK"));
    });
    form->Item(TCommandId::Paste)->Click();
    ASSERT_TRUE(TakeModalSeen());
    EXPECT_TRUE(seen.text.startsWith(QStringLiteral("規則 B36/S23 は使えません: 6 で誕生しますが 6 で生存しません。\n"
                                                    "セルだけを貼り付けます。")))
        << seen.text.toStdString();
    // No はい or いいえ here: taking the rule is not possible, which leaves going on with the cells or
    // cancelling.
    EXPECT_EQ(seen.buttons, (QStringList{QStringLiteral("OK"), QStringLiteral("キャンセル")}));
    EXPECT_EQ(form->Board().population, 3);
    // The cells came in while the board's rule stayed, so a refused rule does not stop the paste.
    EXPECT_EQ(RuleNumber(form->Board().rules), kLife);

    WhenModal([](QWidget* dialog) { PressKey(dialog, Qt::Key_Escape); });
    form->Item(TCommandId::Paste)->Click();
    ASSERT_TRUE(TakeModalSeen());
    EXPECT_EQ(form->Board().population, 3) << "Esc pastes nothing";
}

TEST_F(RuleCommandsTest, PatternWithoutARuleOrWithTheBoardsOwnAsksNothing) {
    ShowWindow();
    MovePointer(QPoint(-200, 300));
    // Two patterns without a rule and two that name Life in another way: 23/3 puts survival first,
    // with the walls' own suffix, and the last uses the name. None may ask, so rules have to be
    // compared by what they mean and not as written.
    for (const QString& text : {QStringLiteral("x = 3, y = 1\n3o!\n"), QStringLiteral("!Name: blinker\nOOO\n"),
                                QStringLiteral("x = 3, y = 1, rule = 23/3:P96,96\n3o!\n"),
                                QStringLiteral("x = 3, y = 1, rule = Life\n3o!\n")}) {
        // Cleared each time, so that the three cells counted below are those of this paste.
        form->Document().Clear();
        SetClipboardText(text);
        EXPECT_TRUE(OpensNoDialog([&] { form->Item(TCommandId::Paste)->Click(); })) << text.toStdString();
        EXPECT_EQ(form->Board().population, 3);
    }
}

// `rule` and `topology` hold what はい leads to. For the other answers the test works out the result
// from the starting board, which is Life on `board`.
struct TopologyQuestion {
    const char* name;
    TTopology board;    // under Life
    QString text;       // on the clipboard
    QString question;   // empty: nothing asked
    std::int32_t rule;  // after はい
    TTopology topology; // after はい
};

// A rule without a topology names the walls. "はい" takes what differs with
// the cells as one step, "いいえ" the cells alone, Esc nothing.
TEST_F(RuleCommandsTest, PastedPatternOnAnotherTopologyAsksAndNamesWhatDiffers) {
    // The text names just what differs: the topology, the rule, or both. A rule without a suffix
    // means the walls and therefore asks on a torus, while a pattern with no rule at all makes no
    // claim and asks nothing, as the last case shows.
    const TopologyQuestion cases[] = {
        {"Life's torus onto the walls", TTopology::Wall, QStringLiteral("x = 3, y = 1, rule = B3/S23:T96,96\n3o!\n"),
         QStringLiteral("パターンの境界はトーラス、盤面の境界は壁です。\nパターンの境界も取り込みますか？\n\n"
                        "はい: セルと境界を貼り付けます。\nいいえ: セルだけを貼り付けます。"),
         kLife, TTopology::Torus},
        {"plain Life onto the torus", TTopology::Torus, QStringLiteral("x = 3, y = 1, rule = B3/S23\n3o!\n"),
         QStringLiteral("パターンの境界は壁、盤面の境界はトーラスです。\nパターンの境界も取り込みますか？\n\n"
                        "はい: セルと境界を貼り付けます。\nいいえ: セルだけを貼り付けます。"),
         kLife, TTopology::Wall},
        {"Day & Night's torus onto Life's walls", TTopology::Wall,
         QStringLiteral("x = 3, y = 1, rule = B3678/S34678:T96,96\n3o!\n"),
         QStringLiteral("パターンの規則は B3678/S34678 Day & Night で境界はトーラス、"
                        "盤面の規則は B3/S23 Life で境界は壁です。\nパターンの規則と境界も取り込みますか？\n\n"
                        "はい: セルと規則と境界を貼り付けます。\nいいえ: セルだけを貼り付けます。"),
         kDayAndNight, TTopology::Torus},
        {"plain Day & Night onto Life's torus", TTopology::Torus, kDayAndNightBlinker,
         QStringLiteral("パターンの規則は B3678/S34678 Day & Night で境界は壁、"
                        "盤面の規則は B3/S23 Life で境界はトーラスです。\nパターンの規則と境界も取り込みますか？\n\n"
                        "はい: セルと規則と境界を貼り付けます。\nいいえ: セルだけを貼り付けます。"),
         kDayAndNight, TTopology::Wall},
        {"Day & Night's torus onto Life's torus: the rule alone", TTopology::Torus,
         QStringLiteral("x = 3, y = 1, rule = B3678/S34678:T96,96\n3o!\n"),
         QStringLiteral("パターンの規則は B3678/S34678 Day & Night、盤面の規則は B3/S23 Life です。\n"
                        "パターンの規則も取り込みますか？\n\n"
                        "はい: セルと規則を貼り付けます。\nいいえ: セルだけを貼り付けます。"),
         kDayAndNight, TTopology::Torus},
        {"Life's torus onto the torus", TTopology::Torus, QStringLiteral("x = 3, y = 1, rule = 23/3:T96,96\n3o!\n"),
         QString(), kLife, TTopology::Torus},
        {"no rule onto the torus", TTopology::Torus, QStringLiteral("x = 3, y = 1\n3o!\n"), QString(), kLife,
         TTopology::Torus},
    };
    ShowWindow();
    MovePointer(QPoint(-200, 300)); // off the board: the paste is centred
    for (const TopologyQuestion& c : cases) {
        // The empty string stands for Esc, so each question is answered in all three ways, each
        // time from the same starting game.
        for (const QString& button : {QStringLiteral("はい(&Y)"), QStringLiteral("いいえ(&N)"), QString()}) {
            SCOPED_TRACE(std::string(c.name) + ", " + (button.isEmpty() ? "Esc" : button.toStdString()));
            // Cells, rule and topology are all put back, since an earlier はい may have changed any
            // of them. The steps are counted afterwards, so the reset stays out of the difference.
            form->Document().Clear();
            form->Document().SetRules(RuleOfNumber(kLife));
            form->Document().SetTopology(c.board);
            const std::size_t steps = form->History().UndoCount();
            SetClipboardText(c.text);
            if (c.question.isEmpty()) {
                EXPECT_TRUE(OpensNoDialog([&] { form->Item(TCommandId::Paste)->Click(); }));
                EXPECT_EQ(form->Board().population, 3);
                EXPECT_EQ(form->Document().Topology(), c.board);
                // With no question there is nothing to answer, and the other buttons would only
                // repeat the same paste.
                break;
            }
            SeenBox seen;
            WhenModal([&](QWidget* dialog) {
                seen = Describe(dialog);
                if (button.isEmpty()) {
                    PressKey(dialog, Qt::Key_Escape);
                } else {
                    ClickButton(dialog, button);
                }
            });
            form->Item(TCommandId::Paste)->Click();
            ASSERT_TRUE(TakeModalSeen()) << "no question was asked";
            EXPECT_EQ(seen.text, c.question);
            const bool yes = button == QStringLiteral("はい(&Y)");
            // はい and いいえ both bring the three cells; they differ only in the rule and topology
            // checked next.
            EXPECT_EQ(form->Board().population, button.isEmpty() ? 0 : 3);
            EXPECT_EQ(RuleNumber(form->Board().rules), yes ? c.rule : kLife);
            EXPECT_EQ(form->Document().Topology(), yes ? c.topology : c.board);
            // The topology's value is the index into the menu ids, so this finds the item that
            // belongs to the present topology, whichever answer was given.
            EXPECT_EQ(form->Item(kTopologyIds[static_cast<std::size_t>(form->Document().Topology())])->Checked(), true);
            // One step for either button, even when はい takes cells, rule and topology together,
            // and none for Esc.
            EXPECT_EQ(form->History().UndoCount(), steps + (button.isEmpty() ? 0U : 1U));
            if (yes) {
                // Only はい can show that the three belong together: one undo must take all of them
                // back.
                form->Item(TCommandId::Undo)->Click();
                EXPECT_EQ(form->Board().population, 0);
                EXPECT_EQ(RuleNumber(form->Board().rules), kLife) << "cells, rule and topology were one step";
                EXPECT_EQ(form->Document().Topology(), c.board);
            }
        }
    }
}

// The topology is the game's, like the rule: a step of the history that the
// menu's checks and the title follow, written to the clipboard, brought by a
// pasted pattern's rule, and said to be lost by a board file.
TEST_F(RuleCommandsTest, TopologyIsAStepThatTheMenuTitleClipboardAndSaveFollow) {
    // Both marks are read as a pair, walls first, so the comparisons also catch a menu with both
    // items checked or neither.
    const auto checked = [this] {
        return std::pair{form->Item(TCommandId::Wall)->Checked(), form->Item(TCommandId::Torus)->Checked()};
    };
    EXPECT_EQ(checked(), std::pair(true, false));
    DrawCells(Glider(10, 10));
    const std::size_t steps = form->History().UndoCount();
    form->Item(TCommandId::Torus)->Click();
    EXPECT_EQ(form->Document().Topology(), TTopology::Torus);
    EXPECT_EQ(checked(), std::pair(false, true));
    EXPECT_EQ(Title(), QStringLiteral("トーラス B3/S23 Life"));
    EXPECT_EQ(form->History().UndoCount(), steps + 1);
    // The copied rule carries the torus as a suffix, which is the form the paste below reads back.
    form->Item(TCommandId::Copy)->Click();
    EXPECT_TRUE(ClipboardText().contains(QStringLiteral(", rule = B3/S23:T96,96\n"))) << ClipboardText().toStdString();

    // Undo right after the copy takes back the torus, so copying left no step in the history.
    form->Item(TCommandId::Undo)->Click();
    EXPECT_EQ(checked(), std::pair(true, false));
    EXPECT_EQ(Title(), QStringLiteral("B3/S23 Life"));
    // Taking the pattern's rule takes its torus; the cells alone leave the walls.
    for (const auto& answer : {std::pair{QStringLiteral("いいえ(&N)"), TTopology::Wall},
                               std::pair{QStringLiteral("はい(&Y)"), TTopology::Torus}}) {
        // The order of the answers matters: いいえ leaves Life on the walls, so the same pattern
        // still differs and asks again. はい comes last and leaves the torus that the save below
        // needs.
        SetClipboardText(QStringLiteral("x = 3, y = 1, rule = B3678/S34678:T96,96\n3o!\n"));
        const QString button = answer.first;
        AnswerInTurn({[button](QWidget* dialog) { ClickButton(dialog, button); }});
        form->Item(TCommandId::Paste)->Click();
        ASSERT_TRUE(TakeModalSeen());
        EXPECT_EQ(form->Document().Topology(), answer.second) << button.toStdString();
    }
    // はい brought the rule along with the torus, and the title shows both.
    EXPECT_EQ(Title(), QStringLiteral("トーラス B3678/S34678 Day & Night"));

    TempFolder folder("zoltemia-commands");
    SeenBox seen;
    // Two dialogs follow each other in one save: the first answer picks the file, the second
    // records the warning and closes it. Both are queued beforehand, because the click returns
    // only after the last one.
    AnswerInTurn({ChooseFileAction(QPath(folder / "torus.lfd")), RecordAndClick(seen, QStringLiteral("OK"))});
    form->MenuSave->Click();
    ASSERT_TRUE(TakeModalSeen());
    // The board file has no place for the topology, so the warning says what a later load will
    // give instead.
    EXPECT_EQ(seen.text, QStringLiteral("盤面ファイルには境界を保存できません。保存したファイルを読み込むと、"
                                        "境界はトーラスではなく壁になります。"));
    // Loads the file just saved while the game is still on the torus, so the walls checked below
    // can only come from the load.
    AnswerInTurn({ChooseFileAction(QPath(folder / "torus.lfd"))});
    form->MenuLoad->Click();
    ASSERT_TRUE(TakeModalSeen());
    EXPECT_EQ(checked(), std::pair(true, false)) << "a board file gives the walls";
}

} // namespace
