// SPDX-License-Identifier: GPL-3.0-or-later
// The population graph window: where its menu item sits, that it follows a
// run (every generation, also at the unlimited pace) and starts over with a
// new board, and what it saves, checked against plain stepping.
#include <fstream>
#include <sstream>

#include <QMenu>

#include "allocation_count.h"
#include "command_fixture.h"
#include "engine/generation.h"
#include "engine/live_cells.h"
#include "graph/graph_window.h"
#include "modal.h"
#include "reference_step.h"
#include "runtime/in_out_error.h"
#include "runtime/random.h"
#include "temp_folder.h"

namespace {

using GraphTest = WindowTest;

std::string ReadText(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

// The CSV of generations `first` to `last` from `start` by plain stepping,
// one cell at a time unless `step` is given.
std::string SteppedCsv(const TBoardState& start, int first, int last,
                       void (*step)(TBoardState&, const TRuleTable&) = ReferenceStep) {
    auto board = CopyOf(start);
    std::string text = "generation,population\n";
    for (int g = start.generation; g <= last; ++g) {
        if (g >= first) text += std::to_string(g) + "," + std::to_string(CountLive(board->cells)) + "\n";
        step(*board, board->rules);
    }
    return text;
}

// Equal, or the first line that differs: a run's CSV is thousands of lines.
::testing::AssertionResult SameLines(const std::string& actual, const std::string& expected) {
    std::istringstream a(actual);
    std::istringstream e(expected);
    std::string lineA;
    std::string lineE;
    for (int line = 1;; ++line) {
        const bool moreA = static_cast<bool>(std::getline(a, lineA));
        const bool moreE = static_cast<bool>(std::getline(e, lineE));
        if (!moreA && !moreE) return ::testing::AssertionSuccess();
        if (moreA != moreE || lineA != lineE) {
            return ::testing::AssertionFailure() << "line " << line << ": \"" << (moreA ? lineA : "(end)")
                                                 << "\", expected \"" << (moreE ? lineE : "(end)") << "\"";
        }
    }
}

std::int64_t LastShown(const TGraphWindow& graph) {
    const auto columns = graph.Columns();
    return columns.empty() ? -1 : columns.back().lastGeneration;
}

TEST_F(GraphTest, MenuItemFollowsTheCycleStopAndOpensOrRaisesOneWindow) {
    const QList<QAction*> items = form->Item(TCommandId::Analysis)->Submenu()->actions();
    ASSERT_GE(items.size(), 2);
    EXPECT_EQ(items[0], form->Item(TCommandId::CycleStop)->Action());
    EXPECT_EQ(items[1], form->Item(TCommandId::Graph)->Action());
    EXPECT_EQ(form->Item(TCommandId::Graph)->Caption(), QStringLiteral("生物数グラフ(&G)"));
    EXPECT_EQ(form->GraphWindow(), nullptr);

    form->Item(TCommandId::Graph)->Click();
    TGraphWindow* graph = form->GraphWindow();
    ASSERT_NE(graph, nullptr);
    EXPECT_TRUE(graph->isVisible());
    EXPECT_EQ(graph->windowTitle(), QStringLiteral("生物数グラフ"));
    EXPECT_EQ(graph->MenuSavePng->Caption(), QStringLiteral("PNG で保存(&P)..."));
    EXPECT_EQ(graph->MenuSaveCsv->Caption(), QStringLiteral("CSV で保存(&C)..."));
    graph->close();
    EXPECT_FALSE(graph->isVisible());
    form->Item(TCommandId::Graph)->Click();
    EXPECT_EQ(form->GraphWindow(), graph);
    EXPECT_TRUE(graph->isVisible());
}

// Steps by hand and runs at both fast paces go on from each other; the graph
// moves on while the run does, and its CSV is the plain stepping's, row for row.
TEST_F(GraphTest, FollowsRunsAndSavesEveryGenerationAsPlainSteppingGivesIt) {
    TempFolder folder("zoltemia-commands");
    DrawCells(RPentomino(47, 47));
    const auto start = CopyOf(Board());
    form->NextButton->click();
    form->Item(TCommandId::Graph)->Click();
    TGraphWindow* graph = form->GraphWindow();
    ASSERT_NE(graph, nullptr);
    EXPECT_EQ(LastShown(*graph), 1);
    for (TMenuItem* pace : {form->Item(TCommandId::PaceUnlimited), form->Item(TCommandId::PaceFastest)}) {
        SCOPED_TRACE(pace->Caption().toStdString());
        pace->Click();
        const std::int64_t before = LastShown(*graph);
        form->CtrButton->click();
        EXPECT_FALSE(graph->MenuSaveCsv->Available()) << "a run feeds the generations";
        EXPECT_TRUE(graph->MenuSavePng->Available());
        ASSERT_TRUE(ServeUntil([&] { return LastShown(*graph) >= before + 200; })) << "the graph stands still";
        form->CtrButton->click();
        ASSERT_TRUE(WaitForHandBack());
        EXPECT_EQ(LastShown(*graph), Board().generation);
        EXPECT_TRUE(graph->MenuSaveCsv->Available());
        form->NextButton->click();
    }
    const int last = Board().generation;

    AnswerInTurn({ChooseFileAction(QPath(folder / "run.csv"))});
    graph->MenuSaveCsv->Click();
    ASSERT_TRUE(TakeModalSeen());
    EXPECT_TRUE(SameLines(ReadText(folder / "run.csv"), SteppedCsv(*start, 0, last)));

    AnswerInTurn({ChooseFileAction(QPath(folder / "run"))}); // the dialog adds .png
    graph->MenuSavePng->Click();
    ASSERT_TRUE(TakeModalSeen());
    QImage saved;
    ASSERT_TRUE(saved.load(QPath(folder / "run.png"), "PNG"));
    EXPECT_EQ(saved.size(), graph->Chart().Widget()->size());
    EXPECT_EQ(saved.convertToFormat(QImage::Format_RGB32),
              graph->Chart().Picture().convertToFormat(QImage::Format_RGB32));
}

// More generations than the ring keeps: the CSV holds the newest ones. A soup
// that never settles tells any generation from its neighbours.
TEST_F(GraphTest, KeepsTheNewestGenerationsOfALongRun) {
    TempFolder folder("zoltemia-commands");
    auto soup = EmptyBoard();
    TRandom random(20261217);
    for (auto& cell : soup->cells) cell = random.R(2);
    soup->rules = {ruleDeath, ruleBirth, ruleDeath, ruleBirth, ruleDeath, ruleBirth, ruleDeath, ruleBirth, ruleDeath};
    form->Document().Replace(*soup);
    const auto start = CopyOf(Board());
    form->Item(TCommandId::PaceUnlimited)->Click();
    form->Item(TCommandId::Graph)->Click();
    const auto kept = static_cast<int>(TPopulationRing::kCapacity);
    RunFor(kept + 1000);
    const int last = Board().generation;
    AnswerInTurn({ChooseFileAction(QPath(folder / "long.csv"))});
    form->GraphWindow()->MenuSaveCsv->Click();
    ASSERT_TRUE(TakeModalSeen());
    // The window's own step, for speed: the short runs above check it against the slow one.
    const auto step = [](TBoardState& board, const TRuleTable& rules) {
        StepGeneration(board, rules, TTopology::Wall);
    };
    EXPECT_TRUE(SameLines(ReadText(folder / "long.csv"), SteppedCsv(*start, last - kept + 1, last, step)));
}

TEST_F(GraphTest, ANewBoardStartsTheGraphOverAndAnEditDoesNot) {
    DrawCells(RPentomino(47, 47));
    for (int i = 0; i < 5; ++i) form->NextButton->click();
    form->Item(TCommandId::Graph)->Click();
    TGraphWindow* graph = form->GraphWindow();
    ASSERT_EQ(graph->Columns().size(), 6U);
    ClickPixel(2, 2);
    ASSERT_EQ(graph->Columns().size(), 6U);
    EXPECT_EQ(graph->Columns().back().most, Board().population);
    form->Item(TCommandId::Undo)->Click();
    EXPECT_EQ(graph->Columns().size(), 1U);
    EXPECT_EQ(graph->Columns().front().firstGeneration, 5);
    form->NextButton->click();
    form->Document().Clear();
    ASSERT_EQ(graph->Columns().size(), 1U);
    EXPECT_EQ(graph->Columns().front().firstGeneration, 0);
    EXPECT_EQ(graph->Columns().front().most, 0);
}

// A refused write shows the error box as the main window's saves do.
TEST_F(GraphTest, AWriteErrorShowsTheErrorBoxAndCreatesNothing) {
    TempFolder folder("zoltemia-commands");
    form->Item(TCommandId::Graph)->Click();
    for (TMenuItem* item : {form->GraphWindow()->MenuSaveCsv, form->GraphWindow()->MenuSavePng}) {
        SCOPED_TRACE(item->Caption().toStdString());
        SeenBox seen;
        AnswerInTurn(
            {ChooseFileAction(QPath(folder / "missing" / "graph.out")), RecordAndClick(seen, QStringLiteral("OK"))});
        item->Click();
        ASSERT_TRUE(TakeModalSeen());
        EXPECT_EQ(seen.title, kAppTitle);
        EXPECT_EQ(seen.icon, QMessageBox::Critical);
        EXPECT_EQ(seen.text, QString::fromStdString(EInOutError(EInOutError::kFileNotFound).what()));
        EXPECT_FALSE(std::filesystem::exists(folder / "missing"));
    }
}

// A run's generations as the worker feeds them and the document shows them:
// the graph takes each one and redraws at most once a frame, allocating nothing.
TEST(GraphAllocation, AGenerationFedAndShownAllocatesNothing) {
    auto document = std::make_unique<TBoardDocument>();
    TPopulationWatch watch(*document);
    document->AddListener(watch);
    TGraphWindow graph(nullptr, watch);
    document->AddListener(graph);
    graph.Open(true);
    document->BeginRun();
    auto board = CopyOf(document->Board());
    for (const auto& [x, y] : RPentomino(47, 47)) board->cells[CellIndex(x, y)] = cellAlive;
    const auto before = Allocations();
    for (int burst = 0; burst < 4; ++burst) {
        std::this_thread::sleep_for(std::chrono::milliseconds(20)); // a frame later: the graph redraws
        for (int i = 0; i < 300; ++i) {
            StepGeneration(*board, board->rules, TTopology::Wall);
            watch.ObserveRun(CountLive(board->cells));
            document->ShowRunGeneration(*board);
            if (i == 0) {
                EXPECT_EQ(LastShown(graph), board->generation);
            }
        }
    }
    EXPECT_EQ(Allocations(), before);
    document->RemoveListener(graph);
    document->RemoveListener(watch);
}

} // namespace
