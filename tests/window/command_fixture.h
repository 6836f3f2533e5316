// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// What the command tests share: a fresh main window per test, the picture a
// board must give, the control states, drops and the answers to dialogs.

#include <gtest/gtest.h>

#include <array>
#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <ostream>
#include <string>
#include <thread>
#include <utility>
#include <vector>

#include <QImage>
#include <QList>
#include <QMessageBox>
#include <QString>
#include <QStringList>
#include <QUrl>

#include "window/main_window.h"
#include "window/window_command.h"
#include "board_patterns.h"
#include "engine/board_state.h"

// Shows a QString as its text in failure messages.
inline void PrintTo(const QString& text, std::ostream* out) { *out << '"' << text.toStdString() << '"'; }

inline const QString kAppTitle = QStringLiteral("ゾルテミア");
inline const QString kRunCaption = QStringLiteral("自動更新(&R)");
inline const QString kRunAgainCaption = QStringLiteral("自動更新(&A)");
inline const QString kStopCaption = QStringLiteral("中止(&C)");
inline const QString kNotABoardFile = QStringLiteral("このファイルは設定ファイルではありません。");
inline const QString kFileNotFound = QStringLiteral("ﾌｧｲﾙが見つかりません");

using Cell = std::pair<std::int32_t, std::int32_t>; // (x, y)
using Selection = std::array<int, 9>;
// The rule number of B3/S23.
inline constexpr std::int32_t kLife = 18467;

// A board record lives on the heap: it is 73 KB.
std::unique_ptr<TBoardState> CopyOf(const TBoardState& board);
bool SameBoard(const TBoardState& a, const TBoardState& b);
// Writes `text` as the whole file, bytes as they are.
void WriteText(const std::filesystem::path& path, const std::string& text);
bool SameCells(const TCellGrid& a, const TCellGrid& b);
std::int32_t LiveCells(const TCellGrid& cells);
// `board` advanced `steps` generations under `rules`, as a run or a step by
// hand leaves it: the rule table taken, the population counted as the repaint
// counts it.
std::unique_ptr<TBoardState> Advanced(const TBoardState& board, const TRuleTable& rules, int steps);

// The 481 x 481 picture of `board` worked out from the geometry alone: white
// grid pixels on every multiple of 5, aqua 4 x 4 blocks for live cells, blue
// for all others.
QImage ExpectedPicture(const TBoardState& board);
// Success if both images have the same size and colours; names the first pixel
// that differs otherwise.
::testing::AssertionResult SamePicture(const QImage& actual, const QImage& expected);

// Everything a user can see of the controls that auto-run switches.
struct ControlStates {
    int selectorsEnabled = 0; // how many of the nine
    bool ctrEnabled = false;
    QString ctrCaption;
    bool next = false;
    bool clear = false;
    bool rand = false;
    bool msave = false;
    bool mload = false;
    int fileItems = 0; // how many of save, load and exit are available
    int moveItems = 0; // how many of the four shifts are available
    bool about = false;
    bool undo = false;
    bool redo = false;
    bool copy = false;
    bool paste = false;
    int paceItems = 0; // how many of the six paces are available
    bool operator==(const ControlStates&) const = default;
};
void PrintTo(const ControlStates& states, std::ostream* out);

// What a message box showed.
struct SeenBox {
    QString title;
    QString text;
    QMessageBox::Icon icon = QMessageBox::NoIcon;
    QStringList buttons;
};
SeenBox Describe(QWidget* dialog);

// Answers the next modal dialogs one after the other: each action gets its
// dialog once it is open and must close it.
void AnswerInTurn(std::vector<std::function<void(QWidget*)>> actions);
// An action that records a message box and clicks one of its buttons.
std::function<void(QWidget*)> RecordAndClick(SeenBox& seen, const QString& button);
std::function<void(QWidget*)> ChooseFileAction(const QString& fileName);

// What became of a drag and its drop.
struct DropOutcome {
    bool enterAccepted = false;
    bool dropAccepted = false;
};
DropOutcome DropUrls(QWidget* target, const QList<QUrl>& urls);

// Aborts the test program if it is still alive after `limit`: a hang on the
// main thread (destroying a window, say) could not be reported otherwise.
class Watchdog {
public:
    Watchdog(const char* what, std::chrono::seconds limit);
    ~Watchdog();
    Watchdog(const Watchdog&) = delete;
    Watchdog& operator=(const Watchdog&) = delete;

private:
    std::mutex mutex_;
    std::condition_variable changed_;
    bool done_ = false;
    std::thread thread_;
};

// Counts, by type, the events the application delivers to any object while
// it lives, deferred deletions aside. A window and its worker reach the main
// thread only through events (the worker's repaint requests and hand-back, a
// held-back showing): once the window is gone, none may arrive.
class DeliveredEvents : public QObject {
public:
    DeliveredEvents();
    ~DeliveredEvents() override;
    DeliveredEvents(const DeliveredEvents&) = delete;
    DeliveredEvents& operator=(const DeliveredEvents&) = delete;

    int Count() const;
    // "SockAct 2, Timer 1" for failure messages.
    std::string Types() const;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    std::map<int, int> counts_;
};

void WriteBoardFile(const std::filesystem::path& path, const TBoardState& board);
void WriteBytes(const std::filesystem::path& path, std::size_t size, char fill);
QString QPath(const std::filesystem::path& path);

// A fresh main window for every test, created as the program creates it.
class WindowTest : public ::testing::Test {
protected:
    void SetUp() override;
    void TearDown() override;

    // Shows the window and waits until it is on the (offscreen) screen; needed
    // where the pointer position comes from the platform.
    void ShowWindow();

    // Presses and releases a mouse button on the board picture at a pixel.
    // (QTest would take pixel (0, 0) for the middle of the control.)
    void ClickPixel(int px, int py, Qt::MouseButton button = Qt::LeftButton,
                    Qt::KeyboardModifiers keys = Qt::NoModifier);
    // Moves the pointer over the picture with no button held, through the platform.
    void MovePointer(QPoint pixel);
    void DrawCells(const std::vector<Cell>& cells);
    // Clicks the item `code` of the selector for `count` live neighbours.
    void Select(int count, int code);
    void SelectAll(int code);
    Selection Selected() const;

    ControlStates States() const;
    int ShownGeneration() const;
    QString GenerationText() const;
    QString PopulationText() const;

    // Waits, serving the worker's repaints, until the shown generation is at
    // least `generation`.
    bool WaitForShownGeneration(int generation);
    // Waits until the worker has handed the board back and the window has
    // taken it, and returns as soon as it has.
    bool WaitForHandBack();
    // Start, let it run at least `generations` more, stop and wait for the hand-back.
    void RunFor(int generations);

    ::testing::AssertionResult ShowsBoard(const TBoardState& board) const;

    TBoardState& Board() { return form->Board(); }

    std::unique_ptr<TForm1> form;
};

// A board with a history: cells drawn, one step taken (so prevCells and the
// generation are set), a cell drawn after it, and a rule picked on a selector.
class BoardWithHistory : public WindowTest {
protected:
    void SetUp() override;
};

// Runs `action` and reports whether it opened a modal dialog; every one that
// opens is rejected so that the test goes on.
bool OpensNoDialog(const std::function<void()>& action);

TRuleTable RulesOf(const Selection& selection);

// Serves events without pausing until `condition` holds; false on time-out.
bool ServeUntil(const std::function<bool()>& condition, int timeoutMs = 30000);

// Patterns drawn by several tests.
std::vector<Cell> Glider(std::int32_t x, std::int32_t y);
std::vector<Cell> RPentomino(std::int32_t x, std::int32_t y);
std::vector<Cell> Concat(std::vector<Cell> a, const std::vector<Cell>& b);
