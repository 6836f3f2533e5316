// SPDX-License-Identifier: GPL-3.0-or-later
// The board picture and the two status texts: the blank board, the repaint of
// changed cells, the full repaint, the single cell and the worker's repaint.
#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdint>
#include <cstdio>
#include <functional>
#include <memory>
#include <optional>
#include <random>
#include <sstream>
#include <string>
#include <vector>

#include <signal.h>
#include <sys/syscall.h>
#include <time.h>
#include <unistd.h>

#include <QImage>
#include <QWidget>
#include <gtest/gtest.h>

#include "engine/board_state.h"
#include "platform/graphics.h"
#include "platform/image.h"
#include "platform/panel.h"
#include "board_colours.h"
#include "qstring_print.h"
#include "view/board_picture.h"
#include "view/board_view.h"

namespace {

const QRgb kRed = qRgb(255, 0, 0); // marks cells that must not be painted

bool IsGridPixel(int px, int py) { return px % 5 == 0 || py % 5 == 0; }

std::int32_t& Cell(TCellGrid& grid, int x, int y) { return grid[static_cast<std::size_t>(x * 96 + y)]; }

std::string Describe(QRgb rgb) {
    std::ostringstream text;
    text << '(' << qRed(rgb) << ',' << qGreen(rgb) << ',' << qBlue(rgb) << ')';
    return text.str();
}

// Compares every pixel of a 481 x 481 picture with `expected`; reports the
// first pixel that differs and how many do.
::testing::AssertionResult PictureIs(const QImage& picture, const std::function<QRgb(int, int)>& expected) {
    if (picture.width() != 481 || picture.height() != 481) {
        return ::testing::AssertionFailure()
               << "picture is " << picture.width() << " x " << picture.height() << ", not 481 x 481";
    }
    int wrong = 0;
    std::string first;
    for (int py = 0; py < 481; ++py) {
        for (int px = 0; px < 481; ++px) {
            const QRgb want = expected(px, py);
            const QRgb got = picture.pixel(px, py) | 0xFF000000U;
            if (got != want) {
                if (wrong++ == 0) {
                    first = "pixel (" + std::to_string(px) + ", " + std::to_string(py) + ") is " + Describe(got) +
                            ", expected " + Describe(want);
                }
            }
        }
    }
    if (wrong == 0) {
        return ::testing::AssertionSuccess();
    }
    return ::testing::AssertionFailure() << wrong << " pixels differ; first " << first;
}

QRgb BlankPixel(int px, int py) { return IsGridPixel(px, py) ? kWhite : kBlue; }

// The colour each pixel must have for a board painted in full: grid white, a
// cell aqua exactly where it holds 1.
std::function<QRgb(int, int)> PaintedBoard(const TBoardState& board) {
    return [&board](int px, int py) -> QRgb {
        if (IsGridPixel(px, py)) {
            return kWhite;
        }
        return board.cells[static_cast<std::size_t>((px / 5) * 96 + py / 5)] == 1 ? kAqua : kBlue;
    };
}

class BoardView : public ::testing::Test {
protected:
    BoardView() {
        screen->setGeometry(8, 2, 481, 481);
        view = std::make_unique<TBoardView>(*screen, *creN, *sedaiP);
    }

    // Paints every cell of workBmp red, leaving the white grid, so that a cell
    // that a repaint leaves alone keeps showing red.
    void MarkAllCells() {
        TCanvas& canvas = view->workBmp.Canvas();
        canvas.BrushColor = RgbToColor(kRed);
        for (int x = 0; x < 96; ++x) {
            for (int y = 0; y < 96; ++y) {
                canvas.FillRect(TRect{5 * x + 1, 5 * y + 1, 5 * x + 5, 5 * y + 5});
            }
        }
    }

    QWidget parent;
    TImage* screen = new TImage(&parent);
    TPanel* creN = new TPanel(&parent, TAlignment::taLeftJustify);
    TPanel* sedaiP = new TPanel(&parent, TAlignment::taLeftJustify);
    std::unique_ptr<TBoardView> view;
    TBoardState board{};
};

TEST_F(BoardView, BlankBoardHasWhiteGridAndBlueCells) {
    struct Case {
        int px, py;
        QRgb colour;
    };
    const Case cases[] = {
        {0, 0, kWhite},   {480, 0, kWhite},   {0, 480, kWhite}, {480, 480, kWhite}, {5, 3, kWhite},
        {3, 480, kWhite}, {1, 1, kBlue},      {4, 4, kBlue},    {479, 479, kBlue},  {476, 1, kBlue},
        {480, 7, kWhite}, {475, 476, kWhite}, {6, 9, kBlue},
    };
    const QImage& grid = view->gridBmp.Image();
    for (const Case& c : cases) {
        EXPECT_EQ(grid.pixel(c.px, c.py) | 0xFF000000U, c.colour) << "pixel (" << c.px << ", " << c.py << ")";
    }
    // White exactly where the column or the row is a multiple of 5.
    EXPECT_TRUE(PictureIs(grid, BlankPixel));
}

TEST_F(BoardView, PaintBlankBoardShowsTheGridAndTheStoredCounters) {
    // The stored counters are shown as they are, even where they do not match
    // the cells: nothing is recounted and no cell is drawn.
    board.population = 7;
    board.generation = -12;
    Cell(board.cells, 4, 4) = 1;
    MarkAllCells();
    view->PaintBlankBoard(board);

    EXPECT_TRUE(PictureIs(screen->Picture(), BlankPixel));
    EXPECT_TRUE(PictureIs(view->workBmp.Image(), BlankPixel));
    EXPECT_EQ(creN->Caption(), QStringLiteral("生物数 7"));
    EXPECT_EQ(sedaiP->Caption(), QStringLiteral("世代 -12"));
    EXPECT_EQ(board.population, 7);

    board = TBoardState{};
    view->PaintBlankBoard(board);
    EXPECT_EQ(creN->Caption(), QStringLiteral("生物数 0"));
    EXPECT_EQ(sedaiP->Caption(), QStringLiteral("世代 0"));
}

// A board whose cells went every way between the previous and the current
// generation, including values that only a loaded file brings in.
struct ChangeCase {
    int x, y;
    std::int32_t previous, current;
    std::optional<QRgb> painted; // empty: not painted, keeps the marker
};

const ChangeCase kChanges[] = {
    {0, 0, 0, 1, kAqua},          // born, top-left corner
    {95, 95, 0, 1, kAqua},        // born, bottom-right corner
    {95, 0, 1, 0, kBlue},         // died, top-right corner
    {0, 95, 1, 0, kBlue},         // died, bottom-left corner
    {10, 20, 1, 1, std::nullopt}, // stays alive, still counted
    {11, 20, 0, 0, std::nullopt}, // stays dead
    {12, 20, 2, 2, std::nullopt}, // unchanged odd value, not counted
    {13, 20, 0, 2, kBlue},        // changed to an odd value: shown dead
    {14, 20, 2, 1, kAqua},        // changed from an odd value to alive
    {50, 49, 1, 1, std::nullopt}, // another unchanged live cell
};

void SetUpChanges(TBoardState& board) {
    for (const ChangeCase& c : kChanges) {
        Cell(board.prevCells, c.x, c.y) = c.previous;
        Cell(board.cells, c.x, c.y) = c.current;
    }
}

std::function<QRgb(int, int)> ChangedPicture() {
    return [](int px, int py) -> QRgb {
        if (IsGridPixel(px, py)) {
            return kWhite;
        }
        for (const ChangeCase& c : kChanges) {
            if (c.x == px / 5 && c.y == py / 5 && c.painted) {
                return *c.painted;
            }
        }
        return kRed;
    };
}

TEST_F(BoardView, PaintChangedCellsPaintsOnlyChangedCellsAndRecounts) {
    SetUpChanges(board);
    board.population = 1000; // stale; must be recounted
    board.generation = 5;
    view->PaintBlankBoard(board);
    MarkAllCells();

    view->PaintChangedCells(board);

    EXPECT_TRUE(PictureIs(view->workBmp.Image(), ChangedPicture()));
    EXPECT_TRUE(PictureIs(screen->Picture(), ChangedPicture()));
    // Live now: (0,0), (95,95), (10,20), (14,20), (50,49).
    EXPECT_EQ(board.population, 5);
    EXPECT_EQ(creN->Caption(), QStringLiteral("生物数 5"));
    EXPECT_EQ(sedaiP->Caption(), QStringLiteral("世代 5"));
}

TEST_F(BoardView, PaintChangedCellsAfterAStillStepPaintsNothing) {
    for (int i = 0; i < 96; ++i) {
        Cell(board.cells, i, i) = 1;
        Cell(board.cells, 95 - i, i) = 1; // the diagonals cross nowhere (96 is even)
    }
    board.prevCells = board.cells;
    board.generation = 2147483647;
    view->PaintBlankBoard(board);
    MarkAllCells();

    view->PaintChangedCells(board);

    auto allMarked = [](int px, int py) { return IsGridPixel(px, py) ? kWhite : kRed; };
    EXPECT_TRUE(PictureIs(view->workBmp.Image(), allMarked));
    EXPECT_TRUE(PictureIs(screen->Picture(), allMarked));
    EXPECT_EQ(board.population, 192);
    EXPECT_EQ(creN->Caption(), QStringLiteral("生物数 192"));
    EXPECT_EQ(sedaiP->Caption(), QStringLiteral("世代 2147483647"));
}

// An edit compares with what the picture shows, not with prevCells: only the
// cells whose life changed are filled.
TEST_F(BoardView, PaintEditedCellsPaintsOnlyCellsWhoseLifeChanged) {
    Cell(board.cells, 3, 4) = 1;
    Cell(board.cells, 95, 0) = 1;
    Cell(board.cells, 40, 40) = 1;
    view->PaintWholeBoard(board);
    MarkAllCells();
    Cell(board.cells, 3, 4) = 0;   // died
    Cell(board.cells, 0, 95) = 1;  // born
    Cell(board.cells, 7, 7) = 2;   // a dead value of a file: shown as it was
    board.prevCells = board.cells; // what a step left there plays no part
    board.population = 1000;

    view->PaintEditedCells(board);

    const auto expected = [](int px, int py) -> QRgb {
        if (IsGridPixel(px, py)) return kWhite;
        if (px / 5 == 3 && py / 5 == 4) return kBlue;
        if (px / 5 == 0 && py / 5 == 95) return kAqua;
        return kRed;
    };
    EXPECT_TRUE(PictureIs(view->workBmp.Image(), expected));
    EXPECT_TRUE(PictureIs(screen->Picture(), expected));
    EXPECT_EQ(board.population, 3);
    EXPECT_EQ(creN->Caption(), QStringLiteral("生物数 3"));
}

// Successive boards that change anywhere from no cell to every cell, with the
// values a loaded file may bring: after each repaint the picture and the count
// are exactly those of the board, whichever way the repaint goes about it.
TEST_F(BoardView, RepaintsOfSuccessiveRandomBoardsShowEachBoardExactly) {
    std::mt19937 random(7);
    const std::int32_t values[] = {0, 1, 1, 1, 2, -1};
    std::uniform_int_distribution<std::size_t> value(0, std::size(values) - 1);
    for (auto& cell : board.cells) {
        cell = values[value(random)];
    }
    view->PaintWholeBoard(board);
    const double changes[] = {0.0, 0.001, 0.02, 0.5, 1.0};
    const std::atomic<bool> stop{false};
    for (int generation = 1; generation <= 40; ++generation) {
        SCOPED_TRACE(generation);
        board.prevCells = board.cells;
        std::bernoulli_distribution change(changes[generation % std::size(changes)]);
        for (auto& cell : board.cells) {
            if (change(random)) {
                cell = values[value(random)];
            }
        }
        if (generation % 9 == 0) {
            board.cells.fill(generation % 2); // everything dies or comes alive
        }
        board.generation = generation;
        if (generation % 2 == 0) {
            view->PaintChangedCells(board);
        } else {
            view->PaintGeneration(board, stop);
        }
        ASSERT_TRUE(PictureIs(view->workBmp.Image(), PaintedBoard(board)));
        ASSERT_TRUE(PictureIs(screen->Picture(), PaintedBoard(board)));
        ASSERT_EQ(board.population, std::count(board.cells.begin(), board.cells.end(), 1));
        ASSERT_EQ(sedaiP->Caption(), QStringLiteral("世代 %1").arg(generation));
    }
}

TEST_F(BoardView, PaintWholeBoardWithEveryCellAlive) {
    board.cells.fill(1);
    board.prevCells.fill(1); // the full repaint ignores the previous cells
    board.generation = 3;
    view->PaintBlankBoard(TBoardState{});
    MarkAllCells();

    view->PaintWholeBoard(board);

    auto allAlive = [](int px, int py) { return IsGridPixel(px, py) ? kWhite : kAqua; };
    EXPECT_TRUE(PictureIs(screen->Picture(), allAlive));
    EXPECT_TRUE(PictureIs(view->workBmp.Image(), allAlive));
    EXPECT_EQ(board.population, 9216);
    EXPECT_EQ(creN->Caption(), QStringLiteral("生物数 9216"));
    EXPECT_EQ(sedaiP->Caption(), QStringLiteral("世代 3"));
}

TEST_F(BoardView, PaintWholeBoardShowsOnlyTheValueOneAlive) {
    // Values cycle through 1, 2, 0, -1 and 3 down the board; only 1 is alive,
    // and a cell that was alive on the previous picture is repainted dead.
    const std::int32_t values[] = {1, 2, 0, -1, 3};
    int alive = 0;
    for (int x = 0; x < 96; ++x) {
        for (int y = 0; y < 96; ++y) {
            const std::int32_t value = values[(x * 96 + y) % 5];
            Cell(board.cells, x, y) = value;
            alive += value == 1 ? 1 : 0;
        }
    }
    TBoardState before{};
    before.cells.fill(1);
    view->PaintWholeBoard(before);

    view->PaintWholeBoard(board);

    EXPECT_TRUE(PictureIs(screen->Picture(), PaintedBoard(board)));
    EXPECT_EQ(board.population, alive);
    EXPECT_EQ(creN->Caption(), QStringLiteral("生物数 ") + QString::number(alive));
    EXPECT_EQ(sedaiP->Caption(), QStringLiteral("世代 0"));
}

TEST_F(BoardView, PaintCellRepaintsOneCellAndTheStoredPopulation) {
    struct Case {
        int x, y;
        std::int32_t value;
    };
    const Case cases[] = {{0, 0, 0}, {95, 95, 0}, {95, 0, 1}, {0, 95, 2}, {40, 17, 1}};
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "cell (" << c.x << ", " << c.y << ") := " << c.value);
        board = TBoardState{};
        board.cells.fill(1);
        board.generation = 9;
        view->PaintWholeBoard(board); // all aqua, population 9216
        sedaiP->SetCaption(QStringLiteral("unchanged"));

        Cell(board.cells, c.x, c.y) = c.value;
        board.population = 42; // the edit's own count; PaintCell shows it as it is
        view->PaintCell(board, c.x, c.y);

        EXPECT_TRUE(PictureIs(screen->Picture(), PaintedBoard(board)));
        EXPECT_TRUE(PictureIs(view->workBmp.Image(), PaintedBoard(board)));
        EXPECT_EQ(board.population, 42);
        EXPECT_EQ(creN->Caption(), QStringLiteral("生物数 42"));
        EXPECT_EQ(sedaiP->Caption(), QStringLiteral("unchanged"));
    }
}

TEST_F(BoardView, PaintGenerationPaintsChangedCellsWhileNotStopped) {
    SetUpChanges(board);
    board.generation = 77;
    view->PaintBlankBoard(board);
    MarkAllCells();
    const std::atomic<bool> stop{false};

    view->PaintGeneration(board, stop);

    EXPECT_TRUE(PictureIs(screen->Picture(), ChangedPicture()));
    EXPECT_EQ(board.population, 5);
    EXPECT_EQ(creN->Caption(), QStringLiteral("生物数 5"));
    EXPECT_EQ(sedaiP->Caption(), QStringLiteral("世代 77"));
}

TEST_F(BoardView, PaintGenerationAfterTheStopRequestPaintsNothing) {
    SetUpChanges(board);
    board.population = 31;
    board.generation = 8;
    view->PaintBlankBoard(TBoardState{});
    const QImage screenBefore = screen->Picture().copy();
    MarkAllCells();
    const QImage workBefore = view->workBmp.Image().copy();
    const std::atomic<bool> stop{true};

    view->PaintGeneration(board, stop);

    EXPECT_EQ(screen->Picture(), screenBefore);
    EXPECT_EQ(view->workBmp.Image(), workBefore);
    EXPECT_EQ(creN->Caption(), QStringLiteral("生物数 0"));
    EXPECT_EQ(sedaiP->Caption(), QStringLiteral("世代 0"));
    EXPECT_EQ(board.population, 0); // nothing counted before the first cell
}

// A stop request may come at any moment of a repaint. Whenever it comes, the
// cells visited before it, row by row and left to right, are painted and
// counted, and no cell after it. The moment is left to a timer signal, aimed
// at the time a repaint takes; trials go on until enough stops have landed in
// the middle of a repaint, which they must within a generous number of trials
// (a repaint that looked at the request only before its first cell never
// stops midway).

// Where a repaint stopped, as far as its picture and count tell: the first cell,
// in visiting order (index y * 96 + x), that it did not visit. A cell that did
// not change looks the same visited or not, so of the boundaries that fit the
// picture and the count the first is taken. `midway` tells whether the picture
// itself shows both a painted and an unpainted changed cell.
struct StopPoint {
    int boundary = -1; // none fits
    bool midway = false;
};

StopPoint FindStop(const QImage& image, const TBoardState& board) {
    int lastPainted = -1;
    int firstUnpainted = kCellCount;
    for (std::int32_t y = 0; y < kBoardSide; ++y) {
        const auto* line = reinterpret_cast<const QRgb*>(image.constScanLine(5 * y + 2));
        for (std::int32_t x = 0; x < kBoardSide; ++x) {
            const std::int32_t now = board.cells[CellIndex(x, y)];
            if (IsAlive(now) == IsAlive(board.prevCells[CellIndex(x, y)])) {
                continue;
            }
            const bool shown = (line[5 * x + 2] | 0xFF000000U) == (IsAlive(now) ? kAqua : kBlue);
            const int at = y * kBoardSide + x;
            if (shown) {
                lastPainted = at;
            } else {
                firstUnpainted = std::min(firstUnpainted, at);
            }
        }
    }
    StopPoint stop;
    stop.midway = lastPainted >= 0 && firstUnpainted < kCellCount;
    int alive = 0;
    for (int k = 0; k <= firstUnpainted; ++k) {
        if (k > lastPainted && alive == board.population) {
            stop.boundary = k;
            break;
        }
        if (k < kCellCount) {
            alive += IsAlive(board.cells[CellIndex(k % kBoardSide, k / kBoardSide)]) ? 1 : 0;
        }
    }
    return stop;
}

// Every pixel of a picture that showed the previous cells and was then
// repainted up to cell `boundary`: the grid white, the cells visited in the
// colour of their value, the others in that of their previous value.
::testing::AssertionResult PaintedUpTo(const QImage& image, const TBoardState& board, int boundary) {
    for (int py = 0; py < 481; ++py) {
        const auto* line = reinterpret_cast<const QRgb*>(image.constScanLine(py));
        for (int px = 0; px < 481; ++px) {
            QRgb want = kWhite;
            if (!IsGridPixel(px, py)) {
                const std::int32_t x = px / 5;
                const std::int32_t y = py / 5;
                const TCellGrid& cells = y * kBoardSide + x < boundary ? board.cells : board.prevCells;
                want = IsAlive(cells[CellIndex(x, y)]) ? kAqua : kBlue;
            }
            if ((line[px] | 0xFF000000U) != want) {
                return ::testing::AssertionFailure()
                       << "stopped before cell " << boundary << ": pixel (" << px << ", " << py << ") is "
                       << Describe(line[px] | 0xFF000000U) << ", expected " << Describe(want);
            }
        }
    }
    return ::testing::AssertionSuccess();
}

// One repaint with the stop request set `wait` after the repaint begins. A
// timer signal aimed at this thread sets it: a second thread setting it would
// have to be running at that moment, which a busy machine does not grant.
std::atomic<std::atomic<bool>*> gStopOnSignal{nullptr};
std::atomic<bool> gSignalled{false};

extern "C" void SetStopOnSignal(int) {
    gStopOnSignal.load()->store(true);
    gSignalled.store(true);
}

template <class Paint> bool PaintStoppedAfter(std::chrono::nanoseconds wait, Paint paint) {
    static const int kSignal = [] {
        struct sigaction action {};
        action.sa_handler = SetStopOnSignal;
        action.sa_flags = SA_RESTART;
        sigemptyset(&action.sa_mask);
        sigaction(SIGRTMIN, &action, nullptr);
        return SIGRTMIN;
    }();
    std::atomic<bool> stop{false};
    gStopOnSignal.store(&stop);
    gSignalled.store(false);

    sigevent event{};
    event.sigev_notify = SIGEV_THREAD_ID;
    event.sigev_signo = kSignal;
    event._sigev_un._tid = static_cast<pid_t>(syscall(SYS_gettid));
    timer_t timer{};
    if (timer_create(CLOCK_MONOTONIC, &event, &timer) != 0) {
        ADD_FAILURE() << "timer_create failed";
        return paint(stop);
    }
    itimerspec when{};
    const auto nanoseconds = std::max<std::int64_t>(wait.count(), 1); // a zero time would disarm the timer
    when.it_value.tv_sec = static_cast<time_t>(nanoseconds / 1'000'000'000);
    when.it_value.tv_nsec = static_cast<long>(nanoseconds % 1'000'000'000);
    timer_settime(timer, 0, &when, nullptr);
    const bool finished = paint(stop);
    while (!gSignalled.load()) { // a late signal must not stop the next trial
    }
    timer_delete(timer);
    return finished;
}

// The trials for one painter. `show` puts a board's cells on the picture,
// `paint` repaints the changes and tells whether it finished, `image` is the
// picture painted into; `after` checks what else the painter keeps.
template <class Show, class Paint, class Image, class After>
void StopAtRandomMoments(Show show, Paint paint, Image image, After after) {
    std::mt19937 random(11);
    std::bernoulli_distribution half(0.5);
    auto board = std::make_unique<TBoardState>();
    auto before = std::make_unique<TBoardState>();
    const auto newBoard = [&] {
        for (std::size_t i = 0; i < board->cells.size(); ++i) {
            board->prevCells[i] = half(random) ? 1 : 0;
            board->cells[i] = half(random) ? 1 : 0;
        }
        board->generation = 2;
        before->cells = board->prevCells;
        before->generation = 1;
        show(*before); // the picture shows the previous cells
    };

    // The typical time of a whole repaint, to aim the stops at.
    std::vector<std::int64_t> times;
    for (int i = 0; i < 15; ++i) {
        newBoard();
        const auto from = std::chrono::steady_clock::now();
        paint(*board, std::atomic<bool>{false});
        times.push_back(
            std::chrono::duration_cast<std::chrono::nanoseconds>(std::chrono::steady_clock::now() - from).count());
    }
    std::nth_element(times.begin(), times.begin() + 7, times.end());
    std::uniform_int_distribution<std::int64_t> delay(0, times[7]);

    constexpr int kWanted = 20;
    constexpr int kMaxTrials = 3000;
    int stoppedMidway = 0;
    int trials = 0;
    for (; trials < kMaxTrials && stoppedMidway < kWanted; ++trials) {
        SCOPED_TRACE(trials);
        newBoard();
        const bool finished = PaintStoppedAfter(std::chrono::nanoseconds(delay(random)),
                                                [&](const std::atomic<bool>& stop) { return paint(*board, stop); });
        const StopPoint stop = FindStop(image(), *board);
        ASSERT_GE(stop.boundary, 0) << "the population " << board->population
                                    << " does not fit the cells painted, or a cell was painted after one left";
        ASSERT_TRUE(PaintedUpTo(image(), *board, stop.boundary));
        if (finished) {
            ASSERT_TRUE(PaintedUpTo(image(), *board, kCellCount));
            ASSERT_EQ(board->population, std::count(board->cells.begin(), board->cells.end(), 1));
        }
        after(*board, *before, finished);
        if (::testing::Test::HasFatalFailure()) {
            return;
        }
        stoppedMidway += !finished && stop.midway ? 1 : 0;
    }
    std::printf("%d of %d stops landed in the middle of a repaint\n", stoppedMidway, trials);
    EXPECT_EQ(stoppedMidway, kWanted) << "after " << trials << " trials, aimed within " << times[7] << " ns";
}

TEST(BoardPicture, AStopAtAnyMomentLeavesTheCellsVisitedBeforeItPaintedAndCounted) {
    TBoardPicture picture;
    StopAtRandomMoments(
        [&](TBoardState& before) { picture.PaintWhole(before); },
        [&](TBoardState& board, const std::atomic<bool>& stop) { return picture.PaintChanged(board, &stop); },
        [&]() -> const QImage& { return picture.workBmp.Image(); },
        [](const TBoardState&, const TBoardState&, bool) {});
}

// The window's repaint for the worker: stopped, it leaves the screen and the
// texts as they were; finished, it shows the whole board and its counts.
TEST_F(BoardView, AStopAtAnyMomentLeavesTheScreenAndTheTextsAsTheyWere) {
    QImage shown;
    StopAtRandomMoments(
        [&](TBoardState& before) {
            view->PaintWholeBoard(before);
            shown = screen->Picture().copy();
        },
        [&](TBoardState& board, const std::atomic<bool>& stop) {
            view->PaintGeneration(board, stop);
            return screen->Picture() != shown;
        },
        [&]() -> const QImage& { return view->workBmp.Image(); },
        [&](const TBoardState& board, const TBoardState& before, bool finished) {
            if (finished) {
                ASSERT_EQ(screen->Picture(), view->workBmp.Image());
                ASSERT_EQ(creN->Caption(), QStringLiteral("生物数 %1").arg(board.population));
                ASSERT_EQ(sedaiP->Caption(), QStringLiteral("世代 2"));
            } else {
                ASSERT_EQ(creN->Caption(), QStringLiteral("生物数 %1").arg(before.population));
                ASSERT_EQ(sedaiP->Caption(), QStringLiteral("世代 1"));
            }
        });
}

} // namespace
