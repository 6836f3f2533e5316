// SPDX-License-Identifier: GPL-3.0-or-later
// Auto-run in the real main window, on a quiet board (a blinker) and on a busy
// one (a half-full soup under birth on 1, 3, 5 and 7 neighbours and death on
// every other count, which never settles): generations a second, how long a
// stop takes to hand the board back, and what the idle window and its parked
// worker cost; each run also with the population graph window open, in pairs.
// Alongside, the parts of a generation measured apart: the step, the repaint
// on the main thread, and the bare hand-off between the threads.
//
// A benchmark, not a test: it prints figures and judges nothing. Run it under
// xvfb-run for the path to a real X display, or on the offscreen platform.
// With the argument "quiet" or "busy" it only runs that board, for ten seconds,
// which is what a profiler wants to look at; a second argument "graph" opens
// the population graph window first.
#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstddef>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <filesystem>
#include <functional>
#include <memory>
#include <vector>

#include <QApplication>
#include <QDragEnterEvent>
#include <QDropEvent>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QMimeData>
#include <QTemporaryDir>
#include <QTimer>
#include <QUrl>
#include <QWindow>

#include "window/main_window.h"
#include "window/window_command.h"
#include "boards.h"
#include "document/population_ring.h"
#include "graph/graph_window.h"
#include "engine/board_state.h"
#include "engine/generation.h"
#include "engine/packed_board.h"
#include "engine/repeat_finder.h"
#include "platform/dialogs.h"
#include "platform/thread.h"
#include "storage/board_file.h"

namespace {

using Clock = std::chrono::steady_clock;
using std::chrono::duration;
using Micro = duration<double, std::micro>;
using Milli = duration<double, std::milli>;

constexpr int kRounds = 3;
constexpr std::chrono::milliseconds kRunLength{2000};
constexpr std::chrono::milliseconds kProfiledRunLength{10000};
constexpr std::chrono::milliseconds kIdleLength{2000};

struct Scenario {
    const char* name;
    std::function<std::unique_ptr<TBoardState>()> board;
};

void Serve() { QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents); }

void ServeFor(std::chrono::milliseconds length) {
    QEventLoop loop;
    QTimer::singleShot(length, &loop, &QEventLoop::quit);
    loop.exec();
}

// The board goes in the way a user's file does: saved, then dropped on the
// window, which also sets the rule selectors from it.
void Load(TForm1& form, const TBoardState& board, const QTemporaryDir& folder) {
    const std::filesystem::path path = std::filesystem::path(folder.path().toStdString()) / "bench.lfd";
    SaveBoardFile(path, board);
    QMimeData data;
    data.setUrls({QUrl::fromLocalFile(QString::fromStdString(path.string()))});
    QDragEnterEvent enter(QPoint(100, 100), Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(&form, &enter);
    QDropEvent drop(QPointF(100, 100), Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(&form, &drop);
    QCoreApplication::processEvents();
    if (std::memcmp(&form.Board(), &board, offsetof(TBoardState, population)) != 0 ||
        form.Board().rules != board.rules) {
        std::fprintf(stderr, "the window did not take the board\n");
        std::exit(1);
    }
}

int ShownGeneration(const TForm1& form) { return form.sedaiP->Caption().mid(QStringLiteral("世代 ").size()).toInt(); }

std::chrono::nanoseconds ThreadCpuTime() {
    timespec used{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &used);
    return std::chrono::seconds(used.tv_sec) + std::chrono::nanoseconds(used.tv_nsec);
}

struct RunFigures {
    double generationsPerSecond = 0;
    // Processor time per generation on each thread: steadier than the rate
    // on a machine that others are using.
    double mainCpuMicros = 0;
    double workerCpuMicros = 0;
    double stopMs = 0;
    // How late the timer that clicks the stop came: what a user's click
    // waits for while a run keeps the event loop busy.
    double clickLateMs = 0;
};

// Starts a run with the button, lets the event loop serve it, stops it with
// the button and waits for the hand-back.
RunFigures Run(TForm1& form, std::chrono::milliseconds length) {
    bool stopClicked = false;
    Clock::time_point stopAt;
    int shownAtStop = 0;
    QTimer::singleShot(length, Qt::PreciseTimer, &form, [&] {
        shownAtStop = ShownGeneration(form);
        stopAt = Clock::now();
        form.CtrButton->click();
        stopClicked = true;
    });
    const int from = ShownGeneration(form);
    const auto mainFrom = ThreadCpuTime();
    const auto workerFrom = form.RunThread().CpuTime();
    const Clock::time_point startAt = Clock::now();
    form.CtrButton->click();
    while (!stopClicked || form.WorkerOwnsBoard()) {
        Serve();
    }
    const Clock::time_point handedBackAt = Clock::now();
    const double generations = form.Board().generation - from;
    RunFigures figures;
    figures.generationsPerSecond = (shownAtStop - from) / duration<double>(stopAt - startAt).count();
    figures.mainCpuMicros = Micro(ThreadCpuTime() - mainFrom).count() / generations;
    figures.workerCpuMicros = Micro(form.RunThread().CpuTime() - workerFrom).count() / generations;
    figures.stopMs = Milli(handedBackAt - stopAt).count();
    figures.clickLateMs = Milli(stopAt - startAt - length).count();
    return figures;
}

// The step alone, over successive generations.
double StepMicros(const TBoardState& start) {
    auto board = std::make_unique<TBoardState>(start);
    constexpr int kSteps = 2000;
    const Clock::time_point from = Clock::now();
    for (int i = 0; i < kSteps; ++i) {
        StepGeneration(*board, board->rules, TTopology::Wall);
    }
    return Micro(Clock::now() - from).count() / kSteps;
}

// What the worker adds to each step for the cycle check: the window packs and
// digests the generation and has both its watches observe it, as
// TAutoRun::GenerationComputed does; with `population`, it also counts the
// packed generation into the population graph's ring.
double StepWithCycleCheckMicros(const TBoardState& start, bool population) {
    auto board = std::make_unique<TBoardState>(start);
    auto finder = std::make_unique<TRepeatFinder>();
    auto document = std::make_unique<TRepeatFinder>();
    finder->Restart(PackBoard(board->cells), board->rules, TTopology::Wall);
    document->Restart(PackBoard(board->cells), board->rules, TTopology::Wall);
    auto packed = std::make_unique<TPackedBoard>();
    auto ring = std::make_unique<TPopulationRing>();
    constexpr int kSteps = 2000;
    const Clock::time_point from = Clock::now();
    for (int i = 0; i < kSteps; ++i) {
        StepGeneration(*board, board->rules, TTopology::Wall);
        *packed = PackBoard(board->cells);
        if (population) {
            ring->Append(PackedPopulation(*packed));
        }
        if (finder->Repeats() && document->Repeats()) continue;
        const std::uint64_t digest = PackedDigest(*packed);
        for (TRepeatFinder* watch : {finder.get(), document.get()}) {
            if (!watch->Repeats()) {
                watch->Observe(*packed, digest);
            }
        }
    }
    return Micro(Clock::now() - from).count() / kSteps;
}

// The worker's repaint alone, run on the main thread as a run runs it, each
// followed by the event loop's turn; the steps in between are not counted.
double PaintMicros(TForm1& form, const TBoardState& start) {
    auto board = std::make_unique<TBoardState>(start);
    form.View().PaintWholeBoard(*board);
    const std::atomic<bool> stop{false};
    constexpr int kPaints = 2000;
    Clock::duration spent{};
    for (int i = 0; i < kPaints; ++i) {
        StepGeneration(*board, board->rules, TTopology::Wall);
        const Clock::time_point from = Clock::now();
        form.View().PaintGeneration(*board, stop);
        QCoreApplication::processEvents();
        spent += Clock::now() - from;
    }
    return Micro(spent).count() / kPaints;
}

// One redraw of the population graph as a run has it once a frame: the
// generations kept thinned to the plot's columns, then painted.
double GraphRedrawMicros(TForm1& form) {
    form.Item(TCommandId::Graph)->Click();
    TGraphWindow& graph = *form.GraphWindow();
    constexpr int kRedraws = 200;
    const Clock::time_point from = Clock::now();
    for (int i = 0; i < kRedraws; ++i) {
        graph.BoardReplaced();             // thins, as every listener call does
        QCoreApplication::processEvents(); // hands the columns to the chart
        graph.repaint();
    }
    const double micros = Micro(Clock::now() - from).count() / kRedraws;
    graph.close();
    return micros;
}

// A worker that asks the main thread to run nothing, again and again: the
// round trip of the hand-off itself.
class PingThread final : public TThread {
public:
    explicit PingThread(int calls) : calls_(calls) { Start(); }
    ~PingThread() override { TerminateAndWait(); }
    bool Done() const { return done_.load(); }
    std::chrono::nanoseconds Used() const { return used_; }

protected:
    void Execute() override {
        for (int i = 0; i < calls_ && !Terminated(); ++i) {
            Synchronize(nothing_);
        }
        used_ = CpuTime();
        done_.store(true);
        Queue([] {}); // an event, so that the main thread's wait ends
    }

private:
    const int calls_;
    const std::function<void()> nothing_ = [] {};
    std::chrono::nanoseconds used_{};
    std::atomic<bool> done_{false};
};

struct HandOffFigures {
    double roundTripMicros;
    double mainCpuMicros;
    double workerCpuMicros;
};

HandOffFigures HandOff() {
    constexpr int kCalls = 20000;
    const auto mainFrom = ThreadCpuTime();
    const Clock::time_point from = Clock::now();
    PingThread ping(kCalls);
    while (!ping.Done()) {
        Serve();
    }
    return {Micro(Clock::now() - from).count() / kCalls, Micro(ThreadCpuTime() - mainFrom).count() / kCalls,
            Micro(ping.Used()).count() / kCalls};
}

std::chrono::nanoseconds ProcessCpuTime() {
    timespec used{};
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &used);
    return std::chrono::seconds(used.tv_sec) + std::chrono::nanoseconds(used.tv_nsec);
}

double Median(std::vector<double> values) {
    std::sort(values.begin(), values.end());
    return values[values.size() / 2];
}

} // namespace

int main(int argc, char** argv) {
    QApplication application(argc, argv);
    SetApplicationTitle(QStringLiteral("ゾルテミア"));
    QTemporaryDir folder;
    TForm1 form;
    form.show();
    QElapsedTimer exposing;
    exposing.start();
    while (!(form.windowHandle() != nullptr && form.windowHandle()->isExposed()) && exposing.elapsed() < 5000) {
        QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
    }
    ServeFor(std::chrono::milliseconds(200));
    const Scenario scenarios[] = {{"quiet (blinker)", QuietBoard}, {"busy (B1357 soup)", BusyBoard}};
    const QString only = argc > 1 ? QString::fromLocal8Bit(argv[1]) : QString();
    if (!only.isEmpty()) {
        const Scenario& scenario = only == QStringLiteral("busy") ? scenarios[1] : scenarios[0];
        if (argc > 2 && QString::fromLocal8Bit(argv[2]) == QStringLiteral("graph")) {
            form.Item(TCommandId::Graph)->Click();
        }
        Load(form, *scenario.board(), folder);
        const RunFigures figures = Run(form, kProfiledRunLength);
        std::printf("%s: %.0f generations/s (CPU per generation: main %.1f us, worker %.1f us), stop to hand-back "
                    "%.2f ms\n",
                    scenario.name, figures.generationsPerSecond, figures.mainCpuMicros, figures.workerCpuMicros,
                    figures.stopMs);
        return 0;
    }
    std::printf("platform %s; %d rounds of %lld ms per board\n\n", qPrintable(QGuiApplication::platformName()), kRounds,
                static_cast<long long>(kRunLength.count()));

    std::printf("parts of one generation, measured apart (us):\n");
    const HandOffFigures handOff = HandOff();
    std::printf("  hand-off round trip, nothing painted: %8.2f   (CPU: main %.2f, worker %.2f)\n",
                handOff.roundTripMicros, handOff.mainCpuMicros, handOff.workerCpuMicros);
    for (const Scenario& scenario : scenarios) {
        const auto board = scenario.board();
        std::printf("  %-18s step %8.2f   + cycle check %8.2f   + population %8.2f   repaint + event loop %8.2f\n",
                    scenario.name, StepMicros(*board), StepWithCycleCheckMicros(*board, false),
                    StepWithCycleCheckMicros(*board, true), PaintMicros(form, *board));
    }

    // Each round runs the board with the population graph closed, then open,
    // so that both halves of a pair see the machine alike.
    std::printf("\nauto-run in the window (graph: the same with the population graph window open):\n");
    for (TMenuItem* pace : {form.Item(TCommandId::PaceFastest), form.Item(TCommandId::PaceUnlimited)})
        for (const Scenario& scenario : scenarios) {
            pace->Click();
            std::printf("  %s\n", qPrintable(pace->Caption()));
            std::vector<double> rates;
            std::vector<double> graphRates;
            std::vector<double> stops;
            std::vector<double> mainCpu;
            std::vector<double> workerCpu;
            std::vector<double> graphMainCpu;
            double late = 0;
            for (int round = 0; round < kRounds; ++round) {
                for (const bool graph : {false, true}) {
                    if (graph) {
                        form.Item(TCommandId::Graph)->Click();
                    } else if (form.GraphWindow() != nullptr) {
                        form.GraphWindow()->close();
                    }
                    Load(form, *scenario.board(), folder);
                    const RunFigures figures = Run(form, kRunLength);
                    if (graph) {
                        graphRates.push_back(figures.generationsPerSecond);
                        graphMainCpu.push_back(figures.mainCpuMicros);
                        continue;
                    }
                    rates.push_back(figures.generationsPerSecond);
                    stops.push_back(figures.stopMs);
                    mainCpu.push_back(figures.mainCpuMicros);
                    workerCpu.push_back(figures.workerCpuMicros);
                    late = std::max(late, figures.clickLateMs);
                }
            }
            form.GraphWindow()->close();
            std::printf("  %-18s %9.0f generations/s (median; %.1f us each; CPU per generation: main %.1f us, "
                        "worker %.1f us)\n",
                        scenario.name, Median(rates), 1e6 / Median(rates), Median(mainCpu), Median(workerCpu));
            std::printf(
                "  %-18s %9.0f generations/s with the graph (median; main %.1f us); %.1f %% of the rate without "
                "(pairs:",
                "", Median(graphRates), Median(graphMainCpu), 100 * Median(graphRates) / Median(rates));
            for (std::size_t i = 0; i < rates.size(); ++i) {
                std::printf(" %.0f/%.0f", graphRates[i], rates[i]);
            }
            std::printf(")\n");
            std::printf("  %-18s stop to hand-back: max %.2f ms (", "", *std::max_element(stops.begin(), stops.end()));
            for (std::size_t i = 0; i < stops.size(); ++i) {
                std::printf("%s%.2f", i == 0 ? "" : ", ", stops[i]);
            }
            std::printf("); stop click up to %.2f ms late\n", late);
        }

    std::printf("\npopulation graph redraw (%zu generations kept): %.1f us\n",
                form.PopulationWatch().Populations().Size(), GraphRedrawMicros(form));

    ServeFor(std::chrono::milliseconds(100));
    const auto workerBefore = form.RunThread().CpuTime();
    const auto processBefore = ProcessCpuTime();
    ServeFor(kIdleLength);
    const auto workerUsed = form.RunThread().CpuTime() - workerBefore;
    const auto processUsed = ProcessCpuTime() - processBefore;
    std::printf("\nidle for %lld ms: parked worker %s, %.3f ms CPU; whole process %.3f ms CPU\n",
                static_cast<long long>(kIdleLength.count()), form.RunThread().Parked() ? "parked" : "NOT parked",
                Milli(workerUsed).count(), Milli(processUsed).count());
    return 0;
}
