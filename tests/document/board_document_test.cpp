// SPDX-License-Identifier: GPL-3.0-or-later
// The board document without a window: what each command tells the listeners,
// that they see the command finished, undo and redo of rule changes, the
// snapshot, the file name and a run's hand-over.
#include <gtest/gtest.h>

#include <unistd.h>

#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "allocation_count.h"
#include "document/board_document.h"
#include "engine/live_cells.h"
#include "reference_step.h"
#include "runtime/random.h"
#include "shown_counter.h"
#include "storage/board_file.h"
#include "storage/pattern_reader.h"

namespace {

namespace fs = std::filesystem;

// Drives the board document through its commands and checks three things together: the board that
// results, the number of steps in the history, and the calls its listeners receive. Recorder turns
// each call into a short word and looks at the document at that very moment, so a listener told
// too early is caught. The table tests build a fresh document for each case, while the fixture
// starts with a blinker drawn by three toggles, thus with three steps to undo. Expected boards
// come from a separate reference step or from copies taken beforehand. The run test plays the
// worker's part itself: it steps a board of its own, shows it, and hands it back before the run
// ends.
bool SameState(const TBoardState& a, const TBoardState& b) { return SameBoardState(a, b); }

// Writes down each call, with what the document held at that moment.
class Recorder final : public TBoardListener {
public:
    // Only keeps the reference; the test still has to call AddListener, and can so choose from
    // when on calls are recorded.
    explicit Recorder(const TBoardDocument& document) : document_(document) {}

    void CellEdited(std::int32_t x, std::int32_t y) override {
        Hear("cell " + std::to_string(x) + "," + std::to_string(y));
    }
    void CellsEdited() override { Hear("cells"); }
    void GenerationStepped() override { Hear("step"); }
    void BoardReplaced() override { Hear("replaced"); }
    void RulesChanged() override { Hear("rules"); }
    void TopologyChanged() override { Hear("topology"); }
    void CommandsChanged() override { Hear("commands"); }
    void SelectionChanged() override { Hear("selection"); }
    void RunGenerationShown(const TBoardState& shown) override { Hear("shown " + std::to_string(shown.generation)); }

    std::vector<std::string> heard;
    // The undo count and whether the population was counted, at each call.
    std::vector<std::size_t> undoSeen;
    // Once false it stays false, so a single call with a wrong count is still seen at the end.
    bool populationAlwaysCounted = true;

private:
    // Adds one entry to both lists, so heard[i] and undoSeen[i] belong to the same call. The
    // population is recounted from the cells, which exposes a document that tells its listeners
    // before it has counted.
    void Hear(std::string what) {
        heard.push_back(std::move(what));
        undoSeen.push_back(document_.History().UndoCount());
        const TBoardState& board = document_.Board();
        populationAlwaysCounted = populationAlwaysCounted && board.population == CountLive(board.cells);
    }

    // The document must outlive the recorder's last call, as each call reads from it.
    const TBoardDocument& document_;
};

using Heard = std::vector<std::string>;

// Five live cells under a rule table that is not the default one, so a replace that dropped the
// rules would show.
TBoardState Glider(std::int32_t generation) {
    TBoardState board{};
    for (const auto& [x, y] : {std::pair{11, 10}, {12, 11}, {10, 12}, {11, 12}, {12, 12}}) {
        board.cells[CellIndex(x, y)] = cellAlive;
    }
    board.generation = generation;
    board.population = 99; // stale, as a file may bring it
    board.rules = {ruleKeep, ruleDeath, ruleKeep, ruleBirth, ruleDeath, ruleBirth, ruleDeath, ruleDeath, ruleKeep};
    return board;
}

class DocumentTest : public ::testing::Test {
protected:
    // The recorder joins only after the toggles, so heard starts empty while the history already
    // holds three steps.
    void SetUp() override {
        document->ToggleCell(40, 40);
        document->ToggleCell(41, 40);
        document->ToggleCell(42, 40);
        document->AddListener(recorder);
    }

    std::unique_ptr<TBoardDocument> document = std::make_unique<TBoardDocument>();
    // Built from the document, so it must be declared after it.
    Recorder recorder{*document};
};

// A value-initialised board plus the default rules is the whole expectation: no live cell,
// generation and population zero.
TEST(DocumentStart, EmptyBoardUnderTheClassicRuleWithNothingToUndo) {
    const auto document = std::make_unique<TBoardDocument>();
    TBoardState empty{};
    empty.rules = kDefaultRules;
    EXPECT_TRUE(SameState(document->Board(), empty));
    EXPECT_FALSE(document->History().CanUndo());
    EXPECT_FALSE(document->HasSnapshot());
    EXPECT_TRUE(document->FileName().empty());
}

// One row of the table below: heard lists the expected calls in order, in Recorder's words, and is
// empty when the command must stay silent.
struct CommandCase {
    const char* name;
    std::function<void(TBoardDocument&)> command;
    Heard heard;
    int steps; // what the command adds to the history
};

// Each command tells every listener once, after it is complete: the history
// already holds its step and the population is counted.
TEST(DocumentCommands, EachCommandTellsWhatHappenedOnceItIsComplete) {
    // A fixed seed makes the scatter the same on every run.
    TRandom random(7);
    const auto pattern = ReadPattern("x = 2, y = 2\n2o$2o!\n");
    ASSERT_TRUE(pattern);
    TRuleTable otherRules = kDefaultRules;
    // One changed entry is enough to make this a real change; setting the rules already in force
    // must be silent and add no step.
    otherRules[6] = ruleBirth;
    const CommandCase cases[] = {
        {"toggle", [](TBoardDocument& d) { d.ToggleCell(3, 95); }, {"cell 3,95", "commands"}, 1},
        {"step", [](TBoardDocument& d) { d.Step(); }, {"step", "commands"}, 1},
        {"clear", [](TBoardDocument& d) { d.Clear(); }, {"cells", "commands"}, 1},
        {"scatter", [&](TBoardDocument& d) { d.Scatter(random); }, {"cells", "commands"}, 1},
        {"shift", [](TBoardDocument& d) { d.Shift(TShiftDirection::Left); }, {"cells", "commands"}, 1},
        {"paste", [&](TBoardDocument& d) { d.Paste(*pattern, 0, 0, TPasteMode::Or); }, {"cells", "commands"}, 1},
        {"rules", [&](TBoardDocument& d) { d.SetRules(otherRules); }, {"rules", "commands"}, 1},
        {"rules as they are", [](TBoardDocument& d) { d.SetRules(kDefaultRules); }, {}, 0},
        {"replace", [](TBoardDocument& d) { d.Replace(Glider(5)); }, {"replaced", "commands"}, 1},
        {"snapshot", [](TBoardDocument& d) { d.SaveSnapshot(); }, {"commands"}, 0},
        {"restore without a snapshot", [](TBoardDocument& d) { d.RestoreSnapshot(); }, {}, 0},
        {"undo", [](TBoardDocument& d) { d.Undo(); }, {"replaced", "commands"}, -1},
        {"run",
         [](TBoardDocument& d) {
             // LiveBoard is written directly between BeginRun and EndRun, and nothing is heard
             // until the end, which tells of the new board once.
             d.BeginRun();
             ReferenceStep(d.LiveBoard(), d.Board().rules); // as the worker's hand-back leaves it
             // Counted before EndRun, because the recorder compares the population with the cells
             // as soon as it hears of the board.
             d.LiveBoard().population = CountLive(d.Board().cells);
             d.EndRun();
         },
         {"replaced", "commands"},
         1},
    };
    for (const CommandCase& c : cases) {
        SCOPED_TRACE(c.name);
        const auto document = std::make_unique<TBoardDocument>();
        Recorder listener(*document);
        // Four toggles before the listener joins give four steps, so the undo case has something
        // to take back.
        document->ToggleCell(40, 40);
        document->ToggleCell(41, 40);
        document->ToggleCell(42, 40);
        document->ToggleCell(0, 5); // a lone cell on the edge: a step or a shift left loses it
        document->AddListener(listener);
        const std::size_t steps = document->History().UndoCount();
        c.command(*document);
        EXPECT_EQ(listener.heard, c.heard);
        // For undo, -1 becomes the largest size_t, and unsigned addition wraps round: 4 steps plus
        // that value give 3.
        const std::size_t after = steps + static_cast<std::size_t>(c.steps);
        EXPECT_EQ(document->History().UndoCount(), after);
        // Asks that each call, the first included, already saw the final count. A silent command
        // leaves both lists empty, and they compare equal.
        EXPECT_EQ(listener.undoSeen, std::vector<std::size_t>(c.heard.size(), after));
        EXPECT_TRUE(listener.populationAlwaysCounted);
        // The listener is about to go out of scope, so the document must not keep it.
        document->RemoveListener(listener);
    }
}

// The box commands on the blinker at (40..42, 40), with a selection around
// it or none: one step each, heard once when complete; a refusal is heard by
// no one and changes nothing.
TEST(DocumentCommands, EachBoxCommandIsOneStepHeardOnce) {
    // Two live cells side by side; pasted with Xor at (41, 40) they meet two live cells of the
    // blinker and clear them, so 4 - 2 = 2 remain.
    const auto pattern = ReadPattern("x = 2, y = 1\n2o!\n");
    ASSERT_TRUE(pattern);
    struct BoxCase {
        const char* name;
        std::optional<TCellRect> selection;
        std::function<void(TBoardDocument&)> command;
        Heard heard;
        int steps;
        std::int32_t population; // after the command
        std::optional<TCellRect> selectionAfter;
    };
    // Columns 39 to 43 and rows 39 to 41: 15 cells, 3 of them live. Inverting makes 12 live, and
    // the lone cell outside brings the board to 13. A quarter turn keeps the centre (41, 40), so 5
    // x 3 at (39, 39) becomes 3 x 5 at (40, 38).
    const TCellRect around{39, 39, 5, 3};
    // The refused turn would lay the 1 x 9 column at the left edge flat and push its live cell at
    // (0, 5) off the board; the refused move left would lose the same cell.
    const BoxCase cases[] = {
        {"clear inside", around, [](TBoardDocument& d) { d.ClearTarget(); }, {"cells", "commands"}, 1, 1, around},
        {"clear the board",
         std::nullopt,
         [](TBoardDocument& d) { d.ClearTarget(); },
         {"cells", "commands"},
         1,
         0,
         std::nullopt},
        {"clear outside",
         around,
         [](TBoardDocument& d) { d.ClearOutsideSelection(); },
         {"cells", "commands"},
         1,
         3,
         around},
        {"clear outside nothing",
         std::nullopt,
         [](TBoardDocument& d) { d.ClearOutsideSelection(); },
         {},
         0,
         4,
         std::nullopt},
        {"invert inside", around, [](TBoardDocument& d) { d.Invert(); }, {"cells", "commands"}, 1, 13, around},
        {"turn the selection",
         around,
         [](TBoardDocument& d) { d.Transform(TTransform::RotateRight); },
         {"cells", "selection", "commands"},
         1,
         4,
         TCellRect{40, 38, 3, 5}},
        {"turn the live box",
         std::nullopt,
         [](TBoardDocument& d) { d.Transform(TTransform::RotateLeft); },
         {"cells", "commands"},
         1,
         4,
         std::nullopt},
        {"refused turn",
         TCellRect{0, 3, 1, 9},
         [](TBoardDocument& d) { d.Transform(TTransform::RotateLeft); },
         {},
         0,
         4,
         TCellRect{0, 3, 1, 9}},
        {"move the selection",
         around,
         [](TBoardDocument& d) { d.Move(TShiftDirection::Up); },
         {"cells", "selection", "commands"},
         1,
         4,
         TCellRect{39, 38, 5, 3}},
        {"refused move",
         TCellRect{0, 0, 2, 8},
         [](TBoardDocument& d) { d.Move(TShiftDirection::Left); },
         {},
         0,
         4,
         TCellRect{0, 0, 2, 8}},
        {"fill",
         TCellRect{10, 10, 4, 4},
         [](TBoardDocument& d) {
             // All 16 cells of the box become live, and the four outside it stay: 20.
             d.Fill({100, TSymmetry::D8, 3});
         },
         {"cells", "commands"},
         1,
         20,
         TCellRect{10, 10, 4, 4}},
        {"refused fill",
         TCellRect{10, 10, 4, 5},
         [](TBoardDocument& d) {
             // A quarter turn cannot map a box of 4 x 5 onto itself, so this symmetry needs a
             // square and the fill is refused.
             d.Fill({100, TSymmetry::C4, 3});
         },
         {},
         0,
         4,
         TCellRect{10, 10, 4, 5}},
        {"paste exclusively",
         std::nullopt,
         [&](TBoardDocument& d) { d.Paste(*pattern, 41, 40, TPasteMode::Xor); },
         {"cells", "commands"},
         1,
         2,
         std::nullopt},
        {"drag",
         around,
         [](TBoardDocument& d) {
             // Both drags belong to one gesture: each is heard as cells and selection, but the
             // commands are heard once at the end, and the history gains one step.
             d.BeginDrag();
             d.DragSelection(3, 0);
             // The box is 5 wide, so its left edge stops at 96 - 5 = 91; the rows still move, from
             // 39 to 37.
             d.DragSelection(100, -2); // stops at the edge
             d.EndGesture();
         },
         {"cells", "selection", "cells", "selection", "commands"},
         1,
         4,
         TCellRect{91, 37, 5, 3}},
    };
    for (const BoxCase& c : cases) {
        SCOPED_TRACE(c.name);
        const auto document = std::make_unique<TBoardDocument>();
        for (const std::int32_t x : {40, 41, 42}) document->ToggleCell(x, 40);
        document->ToggleCell(0, 5); // on the edge: a turn or a move left would lose it
        // Done before the listener joins, so this call is not among those heard.
        if (c.selection) document->Select(*c.selection);
        // Copied after the setup and before the command: a refusal must leave exactly this board,
        // and undo must bring it back.
        const auto before = std::make_unique<TBoardState>(document->Board());
        Recorder listener(*document);
        document->AddListener(listener);
        const std::size_t steps = document->History().UndoCount();
        c.command(*document);
        EXPECT_EQ(listener.heard, c.heard);
        const std::size_t after = steps + static_cast<std::size_t>(c.steps);
        EXPECT_EQ(document->History().UndoCount(), after);
        EXPECT_TRUE(listener.populationAlwaysCounted);
        EXPECT_EQ(document->Board().population, c.population);
        EXPECT_EQ(document->Selection(), c.selectionAfter);
        if (c.steps == 0) {
            EXPECT_TRUE(SameState(document->Board(), *before));
        } else {
            // Comes after the checks of heard and of the history, since undo is heard too and
            // changes the count.
            document->Undo();
            EXPECT_TRUE(SameState(document->Board(), *before)) << "undo takes it back whole";
        }
        document->RemoveListener(listener);
    }
}

TEST_F(DocumentTest, AStrokeIsOneStepThatSetsTheLineToTheFirstCellsState) {
    const auto before = std::make_unique<TBoardState>(document->Board());
    // The step is recorded here, with the first cell; that is why the commands are heard now and
    // not again at EndGesture.
    document->BeginStroke(40, 42); // dead: the stroke draws live cells
    document->StrokeTo(43, 42);
    document->StrokeTo(-4, 0); // off the board: breaks the line
    document->StrokeTo(0, 2);  // back on it: drawn from the edge
    document->EndGesture();
    EXPECT_EQ(recorder.heard, (Heard{"cell 40,42", "commands", "cells", "cells"}));
    // The stroke draws columns 40 to 43 of row 42 and, after the break, the single cell (0, 2): 4
    // + 1 = 5 on top of the blinker's 3.
    EXPECT_EQ(document->Board().population, 3 + 5);
    EXPECT_EQ(document->History().UndoCount(), 4U);
    // A stroke from a live cell clears, and its line passes live cells only.
    document->BeginStroke(41, 42);
    // Passes (41, 41), which is dead and must stay so: a stroke sets cells to one state and does
    // not flip them.
    document->StrokeTo(41, 40);
    document->EndGesture();
    EXPECT_FALSE(IsAlive(document->Board().cells[CellIndex(41, 41)]));
    EXPECT_FALSE(IsAlive(document->Board().cells[CellIndex(41, 40)]));
    EXPECT_EQ(document->History().UndoCount(), 5U);
    // One undo for each stroke, however many segments it had.
    document->Undo();
    document->Undo();
    EXPECT_TRUE(SameState(document->Board(), *before));
}

TEST_F(DocumentTest, SelectionIsClippedToTheBoardAndHeardOnlyWhenItChanges) {
    // Columns 90 to 109 are cut to 90 to 95, six wide, and rows -3 to 1 to 0 and 1, two high.
    document->Select({90, -3, 20, 5});
    EXPECT_EQ(document->Selection(), (TCellRect{90, 0, 6, 2}));
    // Equals the selection after clipping, so nothing is heard.
    document->Select({90, 0, 6, 2});
    document->Select({100, 100, 3, 3}); // wholly off the board: none
    EXPECT_FALSE(document->Selection());
    document->SelectAll();
    EXPECT_EQ(document->Target(), kWholeBoard);
    document->Deselect();
    document->Deselect();
    // Six calls, four changes: the repeated selection and the second Deselect are silent.
    EXPECT_EQ(recorder.heard, (Heard{"selection", "selection", "selection", "selection"}));
    EXPECT_EQ(document->History().UndoCount(), 3U) << "selecting is no step of the history";
}

TEST_F(DocumentTest, ARemovedListenerHearsNothingAndOthersStill) {
    Recorder second(*document);
    document->AddListener(second);
    document->RemoveListener(recorder);
    document->Step();
    EXPECT_TRUE(recorder.heard.empty());
    EXPECT_EQ(second.heard, (Heard{"step", "commands"}));
    // second is a local and dies before the fixture's document, which must not keep a reference to
    // it.
    document->RemoveListener(second);
}

// The step is the plain one, with the population the repaint used to count.
TEST_F(DocumentTest, StepIsThePlainStepUnderTheDocumentsRules) {
    TRuleTable rules = kDefaultRules;
    // Birth beside a single neighbour makes the pattern spread, so the five steps do not merely
    // swap a blinker's two phases.
    rules[1] = ruleBirth;
    document->SetRules(rules);
    for (int i = 0; i < 5; ++i) {
        // Copied before the document moves on; the reference step then works out independently
        // what Step has to give.
        TBoardState expected = document->Board();
        ReferenceStep(expected, rules);
        // Counted separately, so the comparison covers the population as well as the cells.
        expected.population = CountLive(expected.cells);
        document->Step();
        ASSERT_TRUE(SameState(document->Board(), expected)) << "step " << i;
    }
}

// A rule change is a step of its own, between cell edits, undone and redone
// whole; the cells stay as they are.
TEST_F(DocumentTest, RuleChangesAreUndoneAndRedoneAsStepsOfTheirOwn) {
    const TBoardState start = document->Board();
    const std::size_t steps = document->History().UndoCount();
    // The two tables differ from the default and from each other, so each undo shows which change
    // it took back.
    TRuleTable first = kDefaultRules;
    first[6] = ruleBirth;
    TRuleTable second = first;
    second[0] = ruleKeep;
    document->SetRules(first);
    // A cell edit between the rule changes: the history must give back rules and cells in the
    // right order, not just the last of each.
    document->ToggleCell(0, 0);
    document->SetRules(second);
    ASSERT_EQ(document->History().UndoCount(), steps + 3);

    // Takes back only the second rule change; the cell set before it stays live.
    ASSERT_TRUE(document->Undo());
    EXPECT_EQ(document->Board().rules, first);
    EXPECT_EQ(document->Board().cells[CellIndex(0, 0)], cellAlive);
    ASSERT_TRUE(document->Undo());
    EXPECT_EQ(document->Board().rules, first) << "undoing the cell keeps the rules chosen before it";
    EXPECT_EQ(document->Board().cells[CellIndex(0, 0)], cellDead);
    ASSERT_TRUE(document->Undo());
    EXPECT_TRUE(SameState(document->Board(), start));
    ASSERT_TRUE(document->Redo());
    ASSERT_TRUE(document->Redo());
    ASSERT_TRUE(document->Redo());
    EXPECT_EQ(document->Board().rules, second);
    EXPECT_FALSE(document->Redo());
    EXPECT_EQ(recorder.heard.back(), "commands") << "a failed redo still reports the commands";
}

TEST_F(DocumentTest, SnapshotRestoresTheBoardWithItsRulesAsOneStep) {
    // With no snapshot saved there is nothing to restore, and the call says so by its result.
    EXPECT_FALSE(document->RestoreSnapshot());
    TRuleTable rules = kDefaultRules;
    rules[4] = ruleKeep;
    document->SetRules(rules);
    document->SaveSnapshot();
    EXPECT_TRUE(document->HasSnapshot());
    const TBoardState saved = document->Board();
    EXPECT_TRUE(SameState(document->Snapshot(), saved));

    // Cells, generation and rules all move away from the snapshot, so the restore has to bring
    // back each of them.
    document->Step();
    document->SetRules(kDefaultRules);
    document->ToggleCell(90, 90);
    const TBoardState changed = document->Board();
    const std::size_t steps = document->History().UndoCount();
    // The second pass finds the board already as saved: it still reports success, but the history
    // grows by one step in all, not two.
    for (int restore = 0; restore < 2; ++restore) {
        SCOPED_TRACE(restore);
        EXPECT_TRUE(document->RestoreSnapshot());
        EXPECT_TRUE(SameState(document->Board(), saved));
        EXPECT_TRUE(document->HasSnapshot());
    }
    EXPECT_EQ(document->History().UndoCount(), steps + 1) << "restoring the board as it is adds nothing";
    // One undo crosses the restore and returns the board as it was just before the first pass.
    ASSERT_TRUE(document->Undo());
    EXPECT_TRUE(SameState(document->Board(), changed));
}

TEST_F(DocumentTest, ReplaceCountsThePopulationAndFilesNameTheDocument) {
    document->Replace(Glider(3));
    // The glider comes with a population of 99; the document must count its five cells instead of
    // taking the number over.
    EXPECT_EQ(document->Board().population, 5);
    EXPECT_TRUE(document->FileName().empty()) << "a restore or paste names no file";

    // The process number keeps test programs running at the same time out of each other's folder.
    const fs::path folder = fs::temp_directory_path() / ("zoltemia-document-" + std::to_string(::getpid()));
    fs::create_directories(folder);
    // The board is handed over ready-made and in.lfd is never written by the test; the path serves
    // as the document's name.
    document->ReplaceFromFile(Glider(4), folder / "in.lfd", TTopology::Wall);
    EXPECT_EQ(document->FileName(), folder / "in.lfd");
    EXPECT_EQ(document->Board().generation, 4);
    document->SaveTo(folder / "out.lfd");
    EXPECT_EQ(document->FileName(), folder / "out.lfd");
    auto stored = std::make_unique<TBoardState>();
    ASSERT_TRUE(LoadBoardFile(folder / "out.lfd", *stored));
    EXPECT_TRUE(SameState(*stored, document->Board()));
    // The parent folder does not exist, so the file cannot be written; the name must change only
    // after a save has succeeded.
    EXPECT_ANY_THROW(document->SaveTo(folder / "missing" / "x.lfd"));
    EXPECT_EQ(document->FileName(), folder / "out.lfd") << "a failed save keeps the name";
    fs::remove_all(folder);
}

// The topology is part of the game: a step of the history heard as a change
// of its own, what a step runs on, and kept by undo, the snapshot and replaces.
TEST_F(DocumentTest, TheTopologyIsAStepOfTheGameThatUndoAndTheSnapshotKeep) {
    TBoardState across{};
    across.rules = kDefaultRules;
    for (const std::int32_t x : {95, 0, 1}) across.cells[CellIndex(x, 50)] = cellAlive; // a blinker across the edge
    // Leaves the topology alone, so the document is still at Wall and the change to Torus below is
    // a real one.
    document->Replace(across);
    const std::size_t steps = document->History().UndoCount();
    recorder.heard.clear();

    document->SetTopology(TTopology::Torus);
    EXPECT_EQ(recorder.heard, (Heard{"topology", "commands"}));
    EXPECT_EQ(document->History().UndoCount(), steps + 1);
    document->SetTopology(TTopology::Torus);
    EXPECT_EQ(document->History().UndoCount(), steps + 1) << "the same topology is no step";

    document->Step();
    // On the torus columns 95, 0 and 1 are neighbours, so the blinker turns about its middle cell
    // (0, 50) into rows 49 to 51 of column 0.
    for (const std::int32_t y : {49, 50, 51}) EXPECT_EQ(document->Board().cells[CellIndex(0, y)], cellAlive) << y;
    EXPECT_EQ(document->Board().population, 3);
    document->SaveSnapshot();
    // Two undos take back the step and then the topology; saving the snapshot added nothing to the
    // history.
    ASSERT_TRUE(document->Undo());
    ASSERT_TRUE(document->Undo());
    EXPECT_EQ(document->Topology(), TTopology::Wall);
    document->Step();
    // Across the wall, (95, 50) has no live neighbour and the cells at 0 and 1 have one each, too
    // few to live on.
    EXPECT_EQ(document->Board().population, 0) << "at the wall the blinker has no room";
    document->Replace(across);
    EXPECT_EQ(document->Topology(), TTopology::Wall) << "a replace keeps the topology";
    // The snapshot was taken on the torus after the step, so its three cells come back together
    // with that topology.
    ASSERT_TRUE(document->RestoreSnapshot());
    EXPECT_EQ(document->Topology(), TTopology::Torus);
    EXPECT_EQ(document->Board().population, 3);
    ASSERT_TRUE(document->Undo());
    EXPECT_EQ(document->Topology(), TTopology::Wall);
    ASSERT_TRUE(document->Redo());
    EXPECT_EQ(document->Topology(), TTopology::Torus);
    // The topology is passed along with the board, unlike Replace, which keeps the one in force.
    document->ReplaceFromFile(across, "board.lfd", TTopology::Wall);
    EXPECT_EQ(document->Topology(), TTopology::Wall) << "a file brings its own";

    // Rules and topology in one step: each heard once, and only what changed.
    TRuleTable otherRules = kDefaultRules;
    otherRules[0] = ruleKeep;
    recorder.heard.clear();
    // The document is at Wall here, so both values differ; one call then tells of rules and
    // topology but of the commands only once.
    document->SetRules(otherRules, TTopology::Torus);
    EXPECT_EQ(recorder.heard, (Heard{"rules", "topology", "commands"}));
    recorder.heard.clear();
    // The same rules again: only the topology is heard.
    document->SetRules(otherRules, TTopology::Wall);
    EXPECT_EQ(recorder.heard, (Heard{"topology", "commands"}));
}

// During a run the worker's board goes to every listener as it is shown, and
// nothing is allocated on the way; the run ends as one step.
TEST_F(DocumentTest, RunGenerationsReachTheListenersWithoutAllocationAndTheRunIsOneStep) {
    ShownCounter counter;
    document->RemoveListener(recorder); // it writes down what it hears
    document->AddListener(counter);
    const TBoardState before = document->Board();
    const std::size_t steps = document->History().UndoCount();
    document->BeginRun();
    // The worker steps a board of its own, so the document's board stays at the start of the run
    // until the hand-back.
    auto worker = std::make_unique<TBoardState>(document->Board());
    long allocated = 0;
    for (int i = 0; i < 20; ++i) {
        ReferenceStep(*worker, document->Board().rules); // the worker's part, not counted
        // Read directly around the call, so what the reference step allocates is left out of the
        // sum.
        const long from = Allocations();
        document->ShowRunGeneration(*worker);
        allocated += Allocations() - from;
    }
    EXPECT_EQ(allocated, 0);
    EXPECT_EQ(counter.calls, 20);
    // Each shown board is one generation further, so the last one seen stands 20 after the start.
    EXPECT_EQ(counter.last, before.generation + 20);
    document->RemoveListener(counter);

    // Must come before EndRun, which records whatever LiveBoard then holds as the result of the
    // run.
    document->LiveBoard() = *worker; // the hand-back
    document->EndRun();
    EXPECT_EQ(document->History().UndoCount(), steps + 1);
    // A single undo crosses all 20 generations, back to the board before BeginRun.
    ASSERT_TRUE(document->Undo());
    EXPECT_TRUE(SameState(document->Board(), before));
}

} // namespace
