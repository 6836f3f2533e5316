// SPDX-License-Identifier: GPL-3.0-or-later
// Patterns (.rle, .cells) opened through the load dialog or a drop: a new game
// holding the pattern, or the reason it is refused.
#include <sys/stat.h>

#include "command_fixture.h"
#include "modal.h"
#include "temp_folder.h"

namespace {

namespace fs = std::filesystem;

using ImportTest = BoardWithHistory;

// The index is the count of live neighbours. Birth at 3 also keeps a live cell alive there, and
// keep at the other counts means no cell dies, which is what B3/S012345678 in the second case has
// to parse to.
const TRuleTable kLifeWithoutDeath = {ruleKeep, ruleKeep, ruleKeep, ruleBirth, ruleKeep,
                                      ruleKeep, ruleKeep, ruleKeep, ruleKeep};

// One file that must open. The suffix of `file` picks the format, so the names vary in case, while
// `cells`, `generation` and `rules` describe the whole board expected afterwards.
struct AcceptedCase {
    const char* name;
    const char* file;
    std::string text;
    bool dropped; // otherwise chosen in the load dialog
    std::vector<Cell> cells;
    std::int32_t generation;
    TRuleTable rules;
};

// The cases run one after another on the same form, so from the second on the board still holds
// the previous pattern. Comparing the whole board therefore also shows that an import replaces the
// game and does not add to it.
TEST_F(ImportTest, PatternBecomesANewGameUnderItsRule) {
    // Centring halves the free room and rounds down: the glider is 3 wide, (96 - 3) / 2 = 46, and
    // the block is 2 wide, (96 - 2) / 2 = 47. A Pos that fits is taken as it stands, so the second
    // glider begins at (10, 20).
    const AcceptedCase cases[] = {
        {"RLE without a rule: B3/S23, centred", "glider.rle", "#N Glider\nx = 3, y = 3\nbo$2bo$3o!\n", true,
         Glider(46, 46), 0, kDefaultRules},
        {"RLE with its place, generation and rule", "GUN.RLE",
         "#CXRLE Pos=10,20 Gen=7\nx = 3, y = 3, rule = B3/S012345678\nbo$2bo$3o!\n", false, Glider(10, 20), 7,
         kLifeWithoutDeath},
        {"plaintext in any case of .cells",
         "block.Cells",
         "!Name: block\r\nOO\r\nOO\r\n",
         true,
         {{47, 47}, {48, 47}, {47, 48}, {48, 48}},
         0,
         kDefaultRules},
    };
    TempFolder folder("zoltemia-commands");
    for (const AcceptedCase& c : cases) {
        SCOPED_TRACE(c.name);
        const fs::path file = folder / c.file;
        WriteText(file, c.text);
        Select(0, ruleBirth); // a rule picked before: the pattern's rule replaces it
        // Counted after the rule pick above, so the difference checked at the end belongs to the
        // import alone.
        const std::size_t steps = form->History().UndoCount();
        if (c.dropped) {
            EXPECT_TRUE(OpensNoDialog([&] { DropUrls(form.get(), {QUrl::fromLocalFile(QPath(file))}); }));
        } else {
            // The answer has to be waiting before the click: the load dialog is modal, and Click()
            // returns only once it is closed.
            AnswerInTurn({ChooseFileAction(QPath(file))});
            form->MenuLoad->Click();
            ASSERT_TRUE(TakeModalSeen());
        }

        // Built up from an empty board, so a cell left over from the case before counts as a
        // difference.
        auto expected = EmptyBoard();
        for (const auto& [x, y] : c.cells) {
            expected->cells[CellIndex(x, y)] = cellAlive;
        }
        expected->generation = c.generation;
        expected->population = static_cast<std::int32_t>(c.cells.size());
        expected->rules = c.rules;
        // The game's data and the picture on screen are compared separately, since either could be
        // updated without the other.
        EXPECT_TRUE(SameBoard(Board(), *expected));
        EXPECT_TRUE(ShowsBoard(*expected));
        EXPECT_EQ(RulesOf(Selected()), c.rules);
        EXPECT_EQ(GenerationText(), QStringLiteral("世代 %1").arg(c.generation));
        EXPECT_EQ(PopulationText(), QStringLiteral("生物数 %1").arg(c.cells.size()));
        // Cells, generation and rule arrive together as a single step, so one undo brings back the
        // whole earlier game.
        EXPECT_EQ(form->History().UndoCount(), steps + 1);
    }
}

// One file that must be refused, with the exact text of the box. `make` gets the path and not a
// content, so a case can write text, create a FIFO or leave the file missing.
struct RefusedCase {
    const char* name;
    const char* file;
    std::function<void(const fs::path&)> make;
    QString message;
    // Refusals of a pattern show no icon; the missing file names Critical for itself.
    QMessageBox::Icon icon = QMessageBox::NoIcon;
};

TEST_F(ImportTest, RefusedFileShowsWhyAndChangesNothing) {
    // The inner lambda keeps its own copy of the content, because `make` runs in the loop below,
    // long after the argument is gone.
    const auto text = [](std::string content) { return [content](const fs::path& p) { WriteText(p, content); }; };
    const RefusedCase cases[] = {
        {"too big", "wide.rle", text("x = 120, y = 40\no!\n"),
         QStringLiteral("パターンが大きすぎます (120 × 40)。盤面は 96 × 96 です。")},
        {"a run past 32 bits", "long.rle", text("3000000000o!\n"),
         QStringLiteral("パターンが大きすぎます (3000000000 × 1)。盤面は 96 × 96 です。")},
        {"birth without survival", "highlife.rle", text("x = 3, y = 3, rule = B36/S23\nbo$2bo$3o!\n"),
         QStringLiteral("1 行目: 規則 B36/S23 は使えません: 6 で誕生しますが 6 で生存しません。")},
        {"a rule on a torus", "torus.rle", text("#C a torus\nx = 1, y = 1, rule = B3/S23:T20,20\no!\n"),
         QStringLiteral(
             "2 行目: 規則 B3/S23:T20,20 は使えません: 盤面の形 「T20,20」 (大きさの違うトーラス) は表せません。"
             "盤面は 96 × 96 の端のある平面 (:P96,96) か 96 × 96 のトーラス (:T96,96) です。")},
        // Bytes of the file that would show as nothing are written out.
        {"a rule with terminal controls", "escape.rle", text("x = 1, y = 1, rule = B3/S23\x1B[31m\a\no!\n"),
         QStringLiteral("1 行目: 規則 B3/S23\\x1b[31m\\x07 は使えません: 7 文字目の 「\\x1b」 が読めません。"
                        "B3/S23 のような B/S 記法で書いてください。")},
        {"a rule with a NUL", "nul.rle", text(std::string("x = 1, y = 1, rule = B3/S23") + '\0' + "\no!\n"),
         QStringLiteral("1 行目: 規則 B3/S23\\x00 は使えません: 7 文字目の 「\\x00」 が読めません。"
                        "B3/S23 のような B/S 記法で書いてください。")},
        {"prose named .cells", "notes.cells", text("hello\n"),
         QStringLiteral("1 行目 1 文字目: 思いがけない文字 「h」 があります。"
                        "プレーンテキストの行は、死んだセルを「.」、生きたセルを「O」か「*」で書きます。")},
        {"empty", "empty.rle", text(""), QStringLiteral("パターンがありません。ヘッダも行もセルも見つかりません。")},
        {"a FIFO", "pipe.rle", [](const fs::path& p) { ASSERT_EQ(::mkfifo(p.c_str(), 0666), 0); },
         QStringLiteral("通常のファイルではないので読み込めません。")},
        {"more than 16 MiB", "huge.rle", text("x = 1, y = 1\no!\n#C" + std::string(16 * 1024 * 1024, ' ') + "\n"),
         QStringLiteral("ファイルが大きすぎます。パターンのファイルは 16 MiB までです。")},
        // The board file's own ways stay for everything else.
        {"missing", "gone.rle", [](const fs::path&) {}, kFileNotFound, QMessageBox::Critical},
        {"RLE in a file of another name", "glider.txt", text("x = 3, y = 3\nbo$2bo$3o!\n"), kNotABoardFile},
    };
    TempFolder folder("zoltemia-commands");
    // A plain open of a FIFO for reading waits until someone writes, and nobody does here. The
    // watchdog bounds the wait, so an import that blocks is reported and does not hang the run.
    const Watchdog watchdog("importing something that is no regular file", std::chrono::seconds(60));
    for (const RefusedCase& c : cases) {
        SCOPED_TRACE(c.name);
        const fs::path file = folder / c.file;
        c.make(file);
        // A copy, since Board() shows the current game and would change along with it.
        const auto before = CopyOf(Board());
        const Selection selection = Selected();
        const std::size_t steps = form->History().UndoCount();
        SeenBox seen;
        // Queued before the drop, because the refusal box is modal and must be answered while
        // DropUrls() is still running.
        AnswerInTurn({RecordAndClick(seen, QStringLiteral("OK"))});
        DropUrls(form.get(), {QUrl::fromLocalFile(QPath(file))});
        // `seen` is filled in by the queued answer, so the checks below mean something only if a
        // box really opened.
        ASSERT_TRUE(TakeModalSeen());
        EXPECT_EQ(seen.title, kAppTitle);
        EXPECT_EQ(seen.text, c.message);
        EXPECT_EQ(seen.icon, c.icon);
        // A refusal must leave everything as it was: cells, picture, selectors and the length of
        // the history.
        EXPECT_TRUE(SameBoard(Board(), *before));
        EXPECT_TRUE(ShowsBoard(*before));
        EXPECT_EQ(Selected(), selection);
        EXPECT_EQ(form->History().UndoCount(), steps);
    }
}

} // namespace
