// SPDX-License-Identifier: GPL-3.0-or-later
// Opening files: the window and zoltemia-cli read through the same door, so a
// corpus of good and bad files gets the same verdict from both; the load
// dialog opens on every format the window reads; a pattern that cannot go
// where it asks is centred, with a word.
#include <sys/stat.h>
#include <sys/wait.h>

#include <QFileDialog>
#include <cstdlib>
#include <fstream>
#include <thread>

#include "command_fixture.h"
#include "modal.h"
#include "runtime/in_out_error.h"
#include "temp_folder.h"

namespace {

namespace fs = std::filesystem;

// Whether `zoltemia-cli info` reads the file: status 0, or 1 and 2 for a refusal.
bool CliAccepts(const fs::path& path) {
    // The quotes keep a path with spaces in one piece for the shell. The output is thrown away, as
    // the exit status alone carries the verdict.
    const std::string command = std::string("'") + ZOLTEMIA_CLI + "' info '" + path.string() + "' >/dev/null 2>&1";
    const int status = std::system(command.c_str());
    // std::system() returns a wait status, not the exit code. It has to be decoded, and a tool
    // killed by a signal must not pass for a refusal.
    EXPECT_TRUE(WIFEXITED(status));
    const int code = WEXITSTATUS(status);
    // Any other code is a failure of the run and not a verdict, such as the shell's 127 when it
    // cannot find the command.
    EXPECT_TRUE(code == 0 || code == 1 || code == 2) << code;
    return code == 0;
}

// One file given to both programs. `accepted` is the window's verdict, and the tool's too unless
// `pipeFeed` holds a readable pattern.
struct CorpusCase {
    const char* name;
    const char* file;
    std::function<void(const fs::path&)> make;
    bool accepted;
    // A named pipe is the one thing the tool reads and the window does not:
    // the window never waits on a file, the tool takes process substitution.
    std::string pipeFeed = {};
};

TEST_F(WindowTest, TheWindowAndTheToolGiveEveryFileTheSameVerdict) {
    // Like `bytes` below, this returns a lambda that owns its content, since `make` is called
    // later, in the loop.
    const auto text = [](std::string content) { return [content](const fs::path& p) { WriteText(p, content); }; };
    const auto bytes = [](std::size_t size) { return [size](const fs::path& p) { WriteBytes(p, size, '\1'); }; };
    const auto fifo = [](const fs::path& p) { ASSERT_EQ(::mkfifo(p.c_str(), 0600), 0); };
    const std::string glider = "x = 3, y = 3\nbo$2bo$3o!\n";
    // The padding goes into a trailing #C comment, so the pattern stays valid while the file grows
    // to exactly 16 MiB. The "over" case adds one space to this, which makes size the sole reason
    // for its refusal.
    std::string atLimit = glider + "#C";
    atLimit.resize(16 * 1024 * 1024, ' ');
    // Several cases sit right at a limit: a board file one byte short or long, and a width of 97
    // on 96 columns. B2/S012345678 runs because 2 is also among its survival counts, while B36/S23
    // lacks the 6.
    const CorpusCase cases[] = {
        {"a board file", "board.lfd", bytes(kBoardStateBytes), true},
        {"a board file in capitals", "BOARD.LFD", bytes(kBoardStateBytes), true},
        {"a board file a byte short", "short.lfd", bytes(kBoardStateBytes - 1), false},
        {"a board file a byte long", "long.lfd", bytes(kBoardStateBytes + 1), false},
        {"an empty board file", "empty.lfd", text(""), false},
        {"RLE", "glider.rle", text(glider), true},
        {"RLE in capitals", "GLIDER.RLE", text(glider), true},
        {"RLE of 16 MiB", "limit.rle", text(atLimit), true},
        {"RLE of a byte more", "over.rle", text(atLimit + " "), false},
        {"RLE too wide", "wide.rle", text("x = 97, y = 1\no!\n"), false},
        {"RLE with a stray letter", "stray.rle", text("x = 3, y = 1\nokb!\n"), false},
        {"RLE of several states", "states.rle", text("x = 2, y = 1\noB!\n"), false},
        {"RLE with a rule the board cannot run", "highlife.rle", text("x = 1, y = 1, rule = B36/S23\no!\n"), false},
        {"RLE with its own runnable rule", "seeds.rle", text("x = 1, y = 1, rule = B2/S012345678\no!\n"), true},
        {"an empty pattern", "empty.rle", text(""), false},
        {"plaintext", "block.cells", text("!Name: block\nOO\nOO\n"), true},
        {"plaintext with a stray letter", "bad.cells", text("OO\nOx\n"), false},
        {"RLE named as plaintext", "glider.cells", text(glider), false},
        {"a pattern under another name", "glider.txt", text(glider), false},
        {"a folder", "folder.lfd", [](const fs::path& p) { fs::create_directory(p); }, false},
        {"a missing file", "gone.rle", [](const fs::path&) {}, false},
        {"a named pipe, empty", "pipe.rle", fifo, false, " "},
        {"a named pipe with a pattern, which only the tool reads", "good-pipe.rle", fifo, false, glider},
    };
    TempFolder folder("zoltemia-commands");
    // The corpus holds named pipes, on which a reader without a writer would wait forever.
    const Watchdog watchdog("opening the corpus", std::chrono::seconds(300));
    for (const CorpusCase& c : cases) {
        SCOPED_TRACE(c.name);
        const fs::path file = folder / c.file;
        c.make(file);
        DrawCells({{0, 0}}); // so that no file holds the board as it is

        // Taken after the cell is drawn, so that the drawing is not counted as a step of the
        // opening.
        const std::size_t steps = form->History().UndoCount();
        const auto before = CopyOf(Board());
        bool boxShown = false;
        try {
            // A refusal comes in one of two ways: OpenFile() shows a box itself, or it throws
            // EInOutError for its caller to show. Both count as telling the user.
            boxShown = !OpensNoDialog([&] { form->OpenFile(file); });
        } catch (const EInOutError&) {
            boxShown = true; // the application shows it
        }
        // The verdict is read from the history, because an opened file adds exactly one step and a
        // refused one adds none.
        const bool windowAccepts = form->History().UndoCount() == steps + 1;
        EXPECT_EQ(windowAccepts, c.accepted) << "the window";
        EXPECT_EQ(boxShown, !c.accepted) << "a refusal says why";
        if (!windowAccepts) {
            EXPECT_TRUE(SameBoard(Board(), *before));
        }

        // Opening a FIFO for writing waits for a reader, so the feed needs its own thread; on this
        // one it would block before the tool starts. It begins only after the window's turn, so
        // the window meets a pipe with no writer.
        std::thread writer;
        if (!c.pipeFeed.empty()) {
            writer = std::thread([&] { std::ofstream(file, std::ios::binary) << c.pipeFeed; });
        }
        const bool cliAccepts = CliAccepts(file);
        // Joined within the round, as the thread uses `c` and `file` by reference, and destroying
        // a thread still joinable ends the program.
        if (writer.joinable()) writer.join();
        // The pipe fed with the glider is the one case where the two differ. The other pipe gets a
        // single space, enough to start a writer and end the tool's wait, but no pattern.
        EXPECT_EQ(cliAccepts, c.accepted || c.pipeFeed == glider) << "the tool";
    }
}

TEST_F(WindowTest, ThePlaceOfAPatternThatDoesNotFitIsSaidToBeIgnored) {
    struct Case {
        const char* text;
        Cell firstCell; // of the glider's top row
        bool told;
    };
    // The glider is 3 wide, so 93 + 3 = 96 just fits and 94 + 3 = 97 does not. Its top row "bo"
    // has the live cell one to the right of the corner: Pos=93,10 gives (94, 10), and the centred
    // corner (46, 46) gives (47, 46).
    const Case cases[] = {
        {"#CXRLE Pos=94,10\nx = 3, y = 3\nbo$2bo$3o!\n", {47, 46}, true},
        {"#CXRLE Pos=-1,-1\nx = 3, y = 3\nbo$2bo$3o!\n", {47, 46}, true},
        {"#CXRLE Pos=93,10\nx = 3, y = 3\nbo$2bo$3o!\n", {94, 10}, false},
        {"x = 3, y = 3\nbo$2bo$3o!\n", {47, 46}, false},
    };
    TempFolder folder("zoltemia-commands");
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        WriteText(folder / "placed.rle", c.text);
        SeenBox seen;
        if (c.told) {
            AnswerInTurn({RecordAndClick(seen, QStringLiteral("OK"))});
            form->OpenFile(folder / "placed.rle");
            ASSERT_TRUE(TakeModalSeen());
            EXPECT_EQ(seen.title, kAppTitle);
            EXPECT_EQ(seen.text,
                      QStringLiteral("パターンの位置 (#CXRLE Pos) が盤面に収まらないので、中央に置きました。"));
        } else {
            // Without a Pos, centring is the normal course, and a Pos that fits is followed, so
            // neither calls for a message.
            EXPECT_TRUE(OpensNoDialog([&] { form->OpenFile(folder / "placed.rle"); }));
        }
        EXPECT_EQ(Board().cells[CellIndex(c.firstCell.first, c.firstCell.second)], cellAlive);
        // Exactly the five cells of one glider: the glider of the round before has been replaced.
        EXPECT_EQ(Board().population, 5);
    }
}

TEST_F(WindowTest, TheLoadDialogOpensOnEveryFormatTheWindowReads) {
    const QStringList expected = {
        QStringLiteral("読み込めるすべての形式 (*.lfd;*.rle;*.cells) (*.lfd *.LFD *.rle *.RLE *.cells *.CELLS)"),
        QStringLiteral("状況データ (*.lfd *.LFD)"),
        QStringLiteral("パターン (*.rle;*.cells) (*.rle *.RLE *.cells *.CELLS)"),
        QStringLiteral("すべてのファイル (*)"),
    };
    QStringList filters;
    QString selected;
    // This runs while the dialog is open, the one time its filters can be read. It then rejects,
    // so Click() returns without loading anything.
    AnswerInTurn({[&](QWidget* dialog) {
        auto* files = qobject_cast<QFileDialog*>(dialog);
        ASSERT_NE(files, nullptr);
        filters = files->nameFilters();
        selected = files->selectedNameFilter();
        files->reject();
    }});
    form->MenuLoad->Click();
    ASSERT_TRUE(TakeModalSeen());
    EXPECT_EQ(filters, expected);
    // The dialog names the chosen filter without its patterns.
    EXPECT_EQ(selected, QStringLiteral("読み込めるすべての形式 (*.lfd;*.rle;*.cells)"));
    // Saving stays with board files.
    EXPECT_EQ(form->SaveDialog.Filter, QStringLiteral("状況データ(*.lfd;*.LFD)|*.lfd;*.LFD|すべてのファイル|*.*"));
}

} // namespace
