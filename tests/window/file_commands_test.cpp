// SPDX-License-Identifier: GPL-3.0-or-later
// Saving and loading through the file dialogs, and files dropped on the window.
#include <sys/inotify.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <functional>
#include <map>
#include <string>

#include <QComboBox>
#include <QFileDialog>
#include <QLineEdit>
#include <QListView>
#include <QTest>

#include "command_fixture.h"
#include "modal.h"
#include "platform/dialogs.h"
#include "storage/board_file.h"
#include "temp_folder.h"

namespace {

namespace fs = std::filesystem;

using FileCommandTest = BoardWithHistory;
using DropTest = BoardWithHistory;

// A stored board unlike anything the tests draw, with its population counted
// as a load recounts it.
std::unique_ptr<TBoardState> StoredBoard(std::int32_t seed) {
    // The contents depend on the seed alone, so a test can call this again with the same seed and
    // compare with what it wrote earlier. The seed must not be negative, since it also picks an
    // index below.
    auto board = EmptyBoard();
    for (std::int32_t x = 0; x < kBoardSide; ++x) {
        for (std::int32_t y = 0; y < kBoardSide; ++y) {
            // One cell in five is alive, and the seed shifts the pattern: with seed 2, cell (0, 1)
            // gives 13 + 2 = 15 and lives. The previous cells follow a different pattern, one in
            // three, so a load that mixed up the two arrays would show.
            board->cells[CellIndex(x, y)] = (x * 7 + y * 13 + seed) % 5 == 0 ? cellAlive : cellDead;
            board->prevCells[CellIndex(x, y)] = (x + y + seed) % 3 == 0 ? cellAlive : cellDead;
        }
    }
    // A generation that names the seed tells two stored boards apart on the status line: seed 3
    // reads 1003.
    board->generation = 1000 + seed;
    // Must come after the loop, as it counts the cells just filled in.
    board->population = LiveCells(board->cells);
    board->rules = {ruleBirth, ruleKeep, ruleDeath, ruleKeep, ruleBirth, ruleDeath, ruleKeep, ruleBirth, ruleDeath};
    // Seed 2 turns entry 2 from ruleDeath into ruleKeep, while seed 1 leaves the table as it is
    // because entry 1 is ruleKeep already.
    board->rules[static_cast<std::size_t>(seed % kRuleCount)] = ruleKeep;
    return board;
}

// A full round trip: save, read the file back without the window, change the board and the
// selectors, then load through the menu and compare cells, rules, picture and status texts with
// the copy made at the save.
TEST_F(FileCommandTest, SavedStateComesBackWholeOnLoad) {
    TempFolder folder("zoltemia-commands");
    Select(7, ruleKeep); // a save writes the rules shown
    // The answer is set up before the click because the dialog has to be answered while the click
    // is still being handled. The name is given without an extension on purpose, as the check
    // below looks for game.lfd.
    AnswerInTurn({ChooseFileAction(QPath(folder / "game"))});
    form->MenuSave->Click();
    ASSERT_TRUE(TakeModalSeen());

    const fs::path file = folder / "game.lfd";
    ASSERT_TRUE(fs::exists(file)) << "the default extension is added";
    EXPECT_EQ(fs::file_size(file), kBoardStateBytes);
    EXPECT_EQ(Board().rules, RulesOf(Selected()));
    // Copied after the save and not before it, because the save also puts the selected rules into
    // the board, and the file holds those.
    const auto saved = CopyOf(Board());
    auto onDisk = EmptyBoard();
    ASSERT_TRUE(LoadBoardFile(file, *onDisk));
    EXPECT_TRUE(SameBoard(*onDisk, *saved)) << "the file holds the board as it was";

    // Change everything the file holds, the selection included.
    form->NextButton->click();
    // Cells are drawn as well as stepped, so that the board and the status texts have something to
    // restore.
    DrawCells({{80, 80}, {81, 80}});
    Select(2, ruleBirth);
    Select(7, ruleDeath);
    // Without a real difference here, a load that did nothing would pass the checks below.
    ASSERT_FALSE(SameBoard(Board(), *saved));

    AnswerInTurn({ChooseFileAction(QPath(file))});
    form->MenuLoad->Click();
    ASSERT_TRUE(TakeModalSeen());
    EXPECT_TRUE(SameBoard(Board(), *saved));
    // Entries 2 and 7 are both ruleKeep again, in place of the ruleBirth and ruleDeath picked
    // after the save.
    EXPECT_EQ(Selected(), (Selection{ruleBirth, ruleDeath, ruleKeep, ruleBirth, ruleDeath, ruleDeath, ruleDeath,
                                     ruleKeep, ruleDeath}));
    EXPECT_TRUE(ShowsBoard(*saved));
    EXPECT_EQ(GenerationText(), QStringLiteral("世代 %1").arg(saved->generation));
    EXPECT_EQ(PopulationText(), QStringLiteral("生物数 %1").arg(saved->population));
}

// Undoing a load brings back the rules picked before it, on the selectors too.
TEST_F(FileCommandTest, UndoOfALoadBringsBackTheRulesPickedBeforeIt) {
    TempFolder folder("zoltemia-commands");
    WriteBoardFile(folder / "stored.lfd", *StoredBoard(2));
    Select(6, ruleBirth);
    Select(1, ruleKeep);
    const auto before = CopyOf(Board());
    const Selection picked = Selected();
    // The two rule tables must differ, or the undo could leave the selectors alone and still pass.
    ASSERT_NE(RulesOf(picked), StoredBoard(2)->rules);
    // A good board file loads from a drop with no box at all, so the undo below has exactly this
    // load to take back.
    EXPECT_TRUE(OpensNoDialog([&] { DropUrls(form.get(), {QUrl::fromLocalFile(QPath(folder / "stored.lfd"))}); }));
    ASSERT_EQ(RulesOf(Selected()), StoredBoard(2)->rules);

    form->Item(TCommandId::Undo)->Click();
    EXPECT_TRUE(SameBoard(Board(), *before));
    EXPECT_EQ(Selected(), picked);
    // The board's own table is compared with the selectors too, so the two cannot drift apart
    // after the undo.
    EXPECT_EQ(Board().rules, RulesOf(picked));
}

// Runs the same cancel through the save and the load item. Board, selectors and picture must all
// stay as they were before the first dialog.
TEST_F(FileCommandTest, CancelledDialogsDoNothing) {
    TempFolder folder("zoltemia-commands");
    const fs::path file = folder / "stored.lfd";
    WriteBoardFile(file, *StoredBoard(1));
    const auto before = CopyOf(Board());
    const Selection selection = Selected();
    for (TMenuItem* item : {form->MenuSave, form->MenuLoad}) {
        SCOPED_TRACE(item->Caption().toStdString());
        AnswerInTurn({[](QWidget* dialog) {
            auto* fileDialog = qobject_cast<QFileDialog*>(dialog);
            ASSERT_NE(fileDialog, nullptr);
            fileDialog->reject();
        }});
        item->Click();
        ASSERT_TRUE(TakeModalSeen());
        EXPECT_TRUE(SameBoard(Board(), *before)) << "not even the rule table is taken";
        EXPECT_EQ(Selected(), selection);
        EXPECT_TRUE(ShowsBoard(*before));
    }
    // Counts the folder's entries: only stored.lfd may be there, so the cancelled save has created
    // no file.
    EXPECT_EQ(std::distance(fs::directory_iterator(folder.Path()), fs::directory_iterator()), 1);
}

// One kind of unacceptable input. It carries a function and not a size, because a FIFO has to be
// made rather than filled with bytes.
struct RejectCase {
    const char* what;
    std::function<void(const fs::path&)> make;
};

// Each case goes in both ways, through the load dialog and as a drop, and must end in the same
// message with nothing changed.
TEST_F(FileCommandTest, AnythingButOneRecordInARegularFileIsRejectedAtOnceAndChangesNothing) {
    TempFolder folder("zoltemia-commands");
    // Builds a maker for a file of the given size. The inner lambda holds its own copy of the
    // size, since it runs long after this call has returned.
    const auto sized = [](std::size_t size) { return [size](const fs::path& path) { WriteBytes(path, size, '\1'); }; };
    // The two odd sizes lie one byte either side of 73772, so a check that is off by one is
    // caught. Two whole records catch a check that only asks for a multiple of the record size.
    const RejectCase cases[] = {
        {"0 bytes", sized(0)},
        {"73771 bytes", sized(73771)},
        {"73773 bytes", sized(73773)},
        {"two records", sized(2 * kBoardStateBytes)},
        // Reading a FIFO would wait for a writer that never comes.
        {"a FIFO", [](const fs::path& path) { ASSERT_EQ(::mkfifo(path.c_str(), 0666), 0); }},
    };
    // Started before the first file is touched: a load blocked on the FIFO would never return to
    // the test, so the time limit has to come from outside.
    const Watchdog watchdog("loading something that is not a board file", std::chrono::seconds(60));
    int files = 0;
    for (const RejectCase& rejected : cases) {
        for (const bool dropped : {false, true}) {
            SCOPED_TRACE(std::string(rejected.what) + (dropped ? " dropped" : " loaded"));
            // Every attempt gets a new name, file1.lfd up to file10.lfd, because mkfifo fails on a
            // path that already exists.
            const fs::path file = folder / ("file" + std::to_string(++files) + ".lfd");
            rejected.make(file);
            const auto before = CopyOf(Board());
            const Selection selection = Selected();
            const QString population = PopulationText();
            const QString generation = GenerationText();

            SeenBox seen;
            if (dropped) {
                AnswerInTurn({RecordAndClick(seen, QStringLiteral("OK"))});
                DropUrls(form.get(), {QUrl::fromLocalFile(QPath(file))});
            } else {
                // The menu opens the file dialog first and the message box second, so two answers
                // are needed in that order. A drop goes straight to the box.
                AnswerInTurn({ChooseFileAction(QPath(file)), RecordAndClick(seen, QStringLiteral("OK"))});
                form->MenuLoad->Click();
            }
            EXPECT_EQ(seen.title, kAppTitle);
            EXPECT_EQ(seen.text, kNotABoardFile);
            // This message carries no icon, unlike the critical one shown for a missing file.
            EXPECT_EQ(seen.icon, QMessageBox::NoIcon);
            EXPECT_EQ(seen.buttons, QStringList{QStringLiteral("OK")});

            EXPECT_TRUE(SameBoard(Board(), *before));
            EXPECT_EQ(Selected(), selection) << "the rules picked stay";
            EXPECT_TRUE(ShowsBoard(*before));
            EXPECT_EQ(PopulationText(), population);
            EXPECT_EQ(GenerationText(), generation);
        }
    }
}

// The names a file dialog lists in its folder once the file-type entry `type`
// has been chosen as the user would, with the arrow keys; waits until the
// folder has been read and every name in `expected` is there, or a time limit.
QStringList ListedUnder(QFileDialog* dialog, const QString& type, const QStringList& expected) {
    // These object names belong to the widgets of Qt's own file dialog. A native dialog has no
    // such children, and the lookup would then give null.
    auto* types = dialog->findChild<QComboBox*>(QStringLiteral("fileTypeCombo"));
    if (types == nullptr) {
        // Reported with ADD_FAILURE because the fatal ASSERT macros can only be used in a function
        // that returns void.
        ADD_FAILURE() << "no file-type box";
        return {};
    }
    // Real key presses make the box emit the signal for a choice by the user, which setting the
    // index from code would not. The search only moves down, so calls for one dialog must follow
    // the order of the entries; the count check ends it at the last entry if the type is not
    // there.
    while (types->currentText() != type && types->currentIndex() + 1 < types->count()) {
        QTest::keyClick(types, Qt::Key_Down);
    }
    EXPECT_EQ(types->currentText(), type);
    auto* view = dialog->findChild<QListView*>(QStringLiteral("listView"));
    if (view == nullptr) {
        ADD_FAILURE() << "no file list";
        return {};
    }
    // Kept outside the wait, so that after a timeout the caller still gets the last listing and
    // its comparison can show what was there.
    QStringList names;
    // The folder is read in the background.
    (void)QTest::qWaitFor(
        [&] {
            // Each poll reads the list afresh; otherwise names from earlier polls would pile up as
            // duplicates.
            names.clear();
            const QAbstractItemModel* model = view->model();
            for (int row = 0; row < model->rowCount(view->rootIndex()); ++row) {
                names << model->index(row, 0, view->rootIndex()).data().toString();
            }
            // Only missing names prolong the wait. Extra ones are returned as well and are left to
            // the caller to judge.
            for (const QString& name : expected) {
                if (!names.contains(name)) {
                    return false;
                }
            }
            return true;
        },
        5000);
    // Sorting makes the result independent of the view's order. It is case-sensitive, so capitals
    // come first: LOUD.LFD stands before board.lfd.
    names.sort();
    return names;
}

// "*.*" means every file, also one without a dot in its name.
TEST_F(FileCommandTest, AllFilesListsAndOpensAFileWithoutExtension) {
    ASSERT_EQ(form->SaveDialog.NameFilters().size(), 2);
    ASSERT_EQ(form->OpenDialog.NameFilters().size(), 4); // every format the window reads first
    // The casts to the common base give the braced list a single element type, which the loop
    // needs.
    for (const TFileDialog* dialog :
         {static_cast<const TFileDialog*>(&form->OpenDialog), static_cast<const TFileDialog*>(&form->SaveDialog)}) {
        EXPECT_EQ(dialog->NameFilters().back(), QStringLiteral("すべてのファイル (*)"));
    }

    TempFolder folder("zoltemia-commands");
    const auto stored = StoredBoard(7);
    WriteBoardFile(folder / "noext", *stored);
    form->OpenDialog.FileName = QPath(folder / "other.lfd"); // opens in that folder

    // Stays false if the dialog never gets as far as listing its files, so the check at the end
    // fails then too.
    bool listed = false;
    AnswerInTurn({[&](QWidget* widget) {
        auto* dialog = qobject_cast<QFileDialog*>(widget);
        ASSERT_NE(dialog, nullptr);
        // The box shows this entry without the pattern that the filter itself carries in
        // parentheses.
        listed = ListedUnder(dialog, QStringLiteral("すべてのファイル"), {QStringLiteral("noext")})
                     .contains(QStringLiteral("noext"));
        if (!listed) {
            return;
        }
        auto* view = dialog->findChild<QListView*>(QStringLiteral("listView"));
        const QModelIndexList found = view->model()->match(view->model()->index(0, 0, view->rootIndex()),
                                                           Qt::DisplayRole, QStringLiteral("noext"));
        ASSERT_FALSE(found.isEmpty());
        // The file is picked in the list, not typed, which shows that a user can reach it there.
        // The dialog takes the name over into its edit box, where Return then accepts it.
        view->selectionModel()->setCurrentIndex(found.front(),
                                                QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows);
        auto* edit = dialog->findChild<QLineEdit*>(QStringLiteral("fileNameEdit"));
        ASSERT_NE(edit, nullptr);
        QTest::keyClick(edit, Qt::Key_Return);
    }});
    form->MenuLoad->Click();
    ASSERT_TRUE(TakeModalSeen());
    EXPECT_TRUE(listed) << "the file is not listed under すべてのファイル";
    EXPECT_TRUE(SameBoard(Board(), *stored));
}

// The load dialog opens on board files; its second entry lists the patterns
// whatever the case of their extension.
TEST_F(FileCommandTest, LoadDialogListsBoardsFirstAndPatternsUnderTheirOwnEntry) {
    TempFolder folder("zoltemia-commands");
    for (const char* name :
         {"board.lfd", "LOUD.LFD", "glider.rle", "GUN.RLE", "block.cells", "Boat.Cells", "notes.txt"}) {
        // One byte is enough, as the dialog sorts files into its entries by name. The text file
        // belongs to neither entry and must appear in neither list.
        WriteBytes(folder / name, 1, '!');
    }
    form->OpenDialog.FileName = QPath(folder / "other.lfd");
    QStringList first;
    QStringList patterns;
    AnswerInTurn({[&](QWidget* widget) {
        auto* dialog = qobject_cast<QFileDialog*>(widget);
        ASSERT_NE(dialog, nullptr);
        // Boards are asked for before patterns because the helper only moves down the entries.
        first = ListedUnder(dialog, QStringLiteral("状況データ"), {QStringLiteral("board.lfd")});
        patterns = ListedUnder(dialog, QStringLiteral("パターン (*.rle;*.cells)"), {QStringLiteral("glider.rle")});
        dialog->reject();
    }});
    form->MenuLoad->Click();
    ASSERT_TRUE(TakeModalSeen());
    EXPECT_EQ(first, (QStringList{QStringLiteral("LOUD.LFD"), QStringLiteral("board.lfd")}));
    EXPECT_EQ(patterns, (QStringList{QStringLiteral("Boat.Cells"), QStringLiteral("GUN.RLE"),
                                     QStringLiteral("block.cells"), QStringLiteral("glider.rle")}));
}

// Nothing the dialogs show may read a file: one that never answers (/proc/kmsg,
// or a FIFO without a writer) would hang the window for good. Qt tells a
// file's type by reading it when the name says too little; inotify sees every
// open in the folder, and the watchdog any hang.
TEST_F(FileCommandTest, DialogsListAFolderWithoutOpeningAFileInIt) {
    TempFolder folder("zoltemia-commands");
    // Everything in the folder is made before the watch is set, so that the test's own opening and
    // writing of these files is not counted against the dialogs.
    ASSERT_EQ(::mkfifo((folder / "pipe").c_str(), 0666), 0);
    ASSERT_EQ(::mkfifo((folder / "pipe.lfd").c_str(), 0666), 0);
    WriteBytes(folder / "noext", 100, '\1');
    WriteBytes(folder / "board.lfd", 100, '\1');
    // Non-blocking, so that the reading loop below ends once the queue is empty instead of waiting
    // for another event.
    const int events = ::inotify_init1(IN_NONBLOCK | IN_CLOEXEC);
    ASSERT_GE(events, 0);
    // A watch on the folder also reports opens and reads of the files in it, each with the file's
    // name.
    ASSERT_GE(::inotify_add_watch(events, folder.Path().c_str(), IN_OPEN | IN_ACCESS), 0);
    const Watchdog watchdog("listing a folder that holds FIFOs", std::chrono::seconds(60));
    // The FIFOs are left out of the list as system files, but still looked at.
    const QStringList all = {QStringLiteral("board.lfd"), QStringLiteral("noext")};
    for (TFileDialog* fileDialog :
         {static_cast<TFileDialog*>(&form->OpenDialog), static_cast<TFileDialog*>(&form->SaveDialog)}) {
        fileDialog->FileName = QPath(folder / "other.lfd");
        QStringList listed;
        bool described = false;
        AnswerInTurn({[&](QWidget* widget) {
            auto* dialog = qobject_cast<QFileDialog*>(widget);
            ASSERT_NE(dialog, nullptr);
            listed = ListedUnder(dialog, QStringLiteral("すべてのファイル"), all);
            // Typing the folder's name lists it again for completion, as /proc/ did.
            auto* edit = dialog->findChild<QLineEdit*>(QStringLiteral("fileNameEdit"));
            ASSERT_NE(edit, nullptr);
            QTest::keyClicks(edit, QPath(folder.Path()) + QLatin1Char('/'));
            // Every name gets its icon and type in the background; the type comes last.
            auto* view = dialog->findChild<QListView*>(QStringLiteral("listView"));
            const QAbstractItemModel* model = view->model();
            // Column 2 of the file model is the type. The wait keeps the event loop running, which
            // lets the background results arrive; if one row stays empty until the limit, the
            // result is false.
            described = QTest::qWaitFor([&] {
                for (int row = 0; row < model->rowCount(view->rootIndex()); ++row) {
                    if (model->index(row, 2, view->rootIndex()).data().toString().isEmpty()) return false;
                }
                return true;
            });
            dialog->reject();
        }});
        (fileDialog == &form->OpenDialog ? form->MenuLoad : form->MenuSave)->Click();
        ASSERT_TRUE(TakeModalSeen());
        EXPECT_EQ(listed, all);
        EXPECT_TRUE(described);
    }
    QStringList opened;
    // The events are read in place through a cast pointer, so the buffer needs the alignment of
    // the event structure.
    alignas(inotify_event) char buffer[4096];
    // One read may return several events, hence the inner loop over the bytes received. An empty
    // queue gives -1 and ends the outer loop.
    for (ssize_t got; (got = ::read(events, buffer, sizeof buffer)) > 0;) {
        for (ssize_t at = 0; at < got;) {
            const auto* event = reinterpret_cast<const inotify_event*>(buffer + at);
            // Events on the folder itself carry no name. Listing a folder opens it, so those are
            // expected and left out.
            if (event->len > 0) opened << QString::fromUtf8(event->name);
            // Records vary in length: a 16-byte header, then len bytes for the padded name. With
            // len 16 the next one starts 32 bytes on.
            at += static_cast<ssize_t>(sizeof(inotify_event) + event->len);
        }
    }
    ::close(events);
    EXPECT_EQ(opened, QStringList()) << "opened or read by the dialogs";
}

// A file may bring cells that hold 2 or -1: a click clears them, and since
// they were never alive the shown population stays.
TEST_F(FileCommandTest, ClickOnACellThatHoldsNeitherZeroNorOneKeepsThePopulation) {
    TempFolder folder("zoltemia-commands");
    auto stored = EmptyBoard();
    stored->cells.fill(2);
    stored->cells[CellIndex(1, 1)] = -1;
    stored->cells[CellIndex(2, 2)] = cellAlive;
    // Only cell (2, 2) counts as alive, so the population is 1 although no cell on the board is
    // zero.
    stored->population = 1;
    WriteBoardFile(folder / "twos.lfd", *stored);
    DropUrls(form.get(), {QUrl::fromLocalFile(QPath(folder / "twos.lfd"))});
    ASSERT_EQ(PopulationText(), QStringLiteral("生物数 1"));

    // Cells are 5 pixels wide, so pixel 6 falls in cell 1 and pixel 16 in cell 3.
    ClickPixel(6, 6);   // cell (1, 1), holding -1
    ClickPixel(16, 16); // cell (3, 3), holding 2
    EXPECT_EQ(Board().cells[CellIndex(1, 1)], cellDead);
    EXPECT_EQ(Board().cells[CellIndex(3, 3)], cellDead);
    // Had the clicks treated any value but zero as alive, each would have taken one off and left
    // -1.
    EXPECT_EQ(Board().population, 1);
    EXPECT_EQ(PopulationText(), QStringLiteral("生物数 1"));
}

// The file is never created. The drop must end in the critical box, with the board, the selectors
// and the picture untouched.
TEST_F(DropTest, MissingFileShowsTheErrorBoxAndChangesNothing) {
    TempFolder folder("zoltemia-commands");
    const auto before = CopyOf(Board());
    const Selection selection = Selected();
    SeenBox seen;
    AnswerInTurn({RecordAndClick(seen, QStringLiteral("OK"))});
    DropUrls(form.get(), {QUrl::fromLocalFile(QPath(folder / "gone.lfd"))});
    ASSERT_TRUE(TakeModalSeen());
    EXPECT_EQ(seen.title, kAppTitle);
    EXPECT_EQ(seen.icon, QMessageBox::Critical);
    EXPECT_EQ(seen.text, kFileNotFound);
    EXPECT_EQ(seen.buttons, QStringList{QStringLiteral("OK")});
    EXPECT_TRUE(SameBoard(Board(), *before));
    EXPECT_EQ(Selected(), selection);
    EXPECT_TRUE(ShowsBoard(*before));
}

TEST_F(DropTest, SeveralFilesLoadOnlyTheFirst) {
    TempFolder folder("zoltemia-commands");
    // Different seeds give different boards, so loading the second file, or both in turn, would
    // show in the comparison.
    const auto first = StoredBoard(3);
    const auto second = StoredBoard(4);
    WriteBoardFile(folder / "first.lfd", *first);
    WriteBoardFile(folder / "second.lfd", *second);

    const DropOutcome outcome = DropUrls(form.get(), {QUrl::fromLocalFile(QPath(folder / "first.lfd")),
                                                      QUrl::fromLocalFile(QPath(folder / "second.lfd"))});
    EXPECT_TRUE(outcome.enterAccepted);
    EXPECT_TRUE(outcome.dropAccepted);
    EXPECT_TRUE(SameBoard(Board(), *first));
    EXPECT_EQ(RulesOf(Selected()), first->rules);
    EXPECT_TRUE(ShowsBoard(*first));
    EXPECT_EQ(GenerationText(), QStringLiteral("世代 1003"));
}

TEST_F(DropTest, DropWithoutALocalFileIsIgnored) {
    const auto before = CopyOf(Board());
    // Declared outside the lambda, because the wrapper only reports whether a dialog came up.
    DropOutcome outcome;
    EXPECT_TRUE(OpensNoDialog([&] {
        outcome = DropUrls(form.get(), {QUrl(QStringLiteral("https://example.org/board.lfd")),
                                        QUrl(QStringLiteral("ftp://example.org/other.lfd"))});
    }));
    // The refusal comes as soon as the drag enters, although the names end in .lfd: what counts is
    // that neither is a local file.
    EXPECT_FALSE(outcome.enterAccepted);
    EXPECT_FALSE(outcome.dropAccepted);
    EXPECT_TRUE(SameBoard(Board(), *before));
}

TEST_F(DropTest, NameLongerThan254CharactersIsTakenWhole) {
    TempFolder folder("zoltemia-commands");
    // The length comes from nesting, since Linux limits a single name to 255 bytes. The three
    // names hold 100 + 100 + 124 characters, which passes 254 whatever the temporary folder is
    // called.
    const fs::path deep = folder / std::string(100, 'a') / std::string(100, 'b');
    fs::create_directories(deep);
    const fs::path file = deep / (std::string(120, 'c') + ".lfd");
    ASSERT_GT(file.string().size(), 254U);
    const auto stored = StoredBoard(5);
    WriteBoardFile(file, *stored);
    EXPECT_TRUE(OpensNoDialog([&] { DropUrls(form.get(), {QUrl::fromLocalFile(QPath(file))}); }));
    EXPECT_TRUE(SameBoard(Board(), *stored));
}

// Tries the same drop in three states: while running, after the stop is asked for, and once the
// board is back. Only the last may load the file.
TEST_F(DropTest, DropDuringARunIsRefusedUntilTheHandBack) {
    TempFolder folder("zoltemia-commands");
    const fs::path file = folder / "stored.lfd";
    const auto stored = StoredBoard(6);
    WriteBoardFile(file, *stored);
    const QList<QUrl> urls = {QUrl::fromLocalFile(QPath(file))};
    // The board and the selected rules are noted before the run, so the expected result can be
    // stepped from them without the window.
    const auto start = CopyOf(Board());
    const TRuleTable rules = RulesOf(Selected());

    form->CtrButton->click();
    // Waits until two generations have been shown, so the drop surely meets a run in progress.
    ASSERT_TRUE(WaitForShownGeneration(start->generation + 2));
    const DropOutcome during = DropUrls(form.get(), urls);
    EXPECT_FALSE(during.enterAccepted);
    EXPECT_FALSE(during.dropAccepted);
    form->CtrButton->click();
    DropUrls(form.get(), urls); // stopping: the board is not back yet
    ASSERT_TRUE(WaitForHandBack());
    // The run ends at no fixed generation, so the number of steps is taken from the board handed
    // back.
    const auto expected = Advanced(*start, rules, Board().generation - start->generation);
    EXPECT_TRUE(SameBoard(Board(), *expected)) << "a drop reached the board during the run";
    EXPECT_TRUE(ShowsBoard(*expected));

    const DropOutcome after = DropUrls(form.get(), urls);
    EXPECT_TRUE(after.enterAccepted);
    EXPECT_TRUE(SameBoard(Board(), *stored));
}

// Root writes anywhere, so the refused save runs in a child process as the
// unprivileged user 65534 (as any other user it runs as that user).
TEST(SaveRefused, SavingIntoAFolderWithoutWriteAccessShowsTheErrorAndChangesNothing) {
    TempFolder folder("zoltemia-commands");
    folder.OpenToAll();
    const fs::path locked = folder / "locked";
    fs::create_directory(locked);
    // Read and search but no write, for the owner as well, so a caller other than root is refused
    // too.
    fs::permissions(locked, fs::perms(0555));
    // The build folder need not be reachable by that user: run a copy.
    const fs::path probe = folder / "save_refused_probe";
    fs::copy_file(SAVE_REFUSED_PROBE, probe);
    fs::permissions(probe, fs::perms(0755));

    std::string prefix;
    if (::geteuid() == 0) {
        // Checked first, so that a missing tool is reported as such and not as a failed save.
        ASSERT_EQ(std::system("command -v setpriv >/dev/null 2>&1"), 0)
            << "setpriv is needed to see a refused access as root";
        // The supplementary groups are dropped as well, since the child would otherwise keep those
        // of root.
        prefix = "setpriv --reuid=65534 --regid=65534 --clear-groups ";
    }
    // The caller's runtime folder belongs to the caller; the child finds its own.
    const std::string command = "env -u XDG_RUNTIME_DIR QT_QPA_PLATFORM=offscreen " + prefix + "'" + probe.string() +
                                "' '" + (locked / "game").string() + "'";
    std::map<std::string, std::string> report;
    FILE* pipe = ::popen(command.c_str(), "r");
    ASSERT_NE(pipe, nullptr);
    char line[1024];
    while (std::fgets(line, sizeof line, pipe) != nullptr) {
        std::string text(line);
        while (!text.empty() && text.back() == '\n') {
            text.pop_back();
        }
        // The probe reports as key=value lines. Only the first equals sign splits, so a value may
        // hold more of them, and lines without one are passed over.
        const auto equals = text.find('=');
        if (equals != std::string::npos) {
            report[text.substr(0, equals)] = text.substr(equals + 1);
        }
    }
    // Zero means that the child ended normally with exit code 0; a crash gives another status.
    const int status = ::pclose(pipe);
    EXPECT_EQ(status, 0) << "the probe failed";

    // Shows that the child really ran as the intended user. A key the probe did not print reads as
    // an empty string here, so a missing line fails its comparison.
    EXPECT_EQ(report["uid"], ::geteuid() == 0 ? "65534" : std::to_string(::geteuid()));
    EXPECT_EQ(report["file-dialog"], "1");
    EXPECT_EQ(report["title"], "ゾルテミア");
    EXPECT_EQ(report["icon"], "critical");
    EXPECT_EQ(report["text"], "ﾌｧｲﾙへのｱｸｾｽが拒否されました");
    EXPECT_EQ(report["buttons"], "OK");
    EXPECT_EQ(report["board"], "unchanged");
    EXPECT_EQ(report["picture"], "unchanged");
    EXPECT_EQ(report["selectors"], "unchanged");
    // Checked from this process after the child has ended; it covers partial and temporary files
    // as well as the save itself.
    EXPECT_TRUE(fs::is_empty(locked)) << "a file was left behind";
}

} // namespace
