// SPDX-License-Identifier: GPL-3.0-or-later
#include "command_fixture.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <string>
#include <thread>

#include <QAbstractButton>
#include <QApplication>
#include <QDragEnterEvent>
#include <QDropEvent>
#include <QElapsedTimer>
#include <QMetaEnum>
#include <QMimeData>
#include <QMouseEvent>
#include <QCursor>
#include <QDialog>
#include <QTimer>
#include <QTest>

#include "engine/generation.h"
#include "modal.h"
#include "platform/dialogs.h"
#include "storage/board_file.h"

namespace fs = std::filesystem;

namespace {

// Gives the window tests a real main window per test, drives it through synthetic input, and works
// out what it must show. An expected board is copied and advanced here, drawn into an image from
// the cell geometry, and compared pixel by pixel with both the working bitmap and the screen
// control. Input goes to the widgets on the main thread, while a worker thread may own the board
// during a run. For that reason the waiting helpers keep serving events, and a test should read
// the board only after the hand-back. Dialog actions must be armed before the call that opens the
// dialog.
constexpr int kPixels = 481;
constexpr QRgb kWhite = 0xFFFFFFFF;
constexpr QRgb kBlue = 0xFF0000FF;
constexpr QRgb kAqua = 0xFF00FFFF;
// The worker's repaints run on the main thread, so every wait below serves
// events; the limit only keeps a broken build from hanging.
constexpr int kWaitMs = 30000;

// The alpha byte is forced to opaque before matching, so only red, green and blue decide the name.
// Other colours come out as six zero-padded hex digits: 0xFF000080 gives "#000080".
QString ColourName(QRgb rgb) {
    switch (rgb | 0xFF000000) {
    case kWhite:
        return QStringLiteral("white");
    case kBlue:
        return QStringLiteral("blue");
    case kAqua:
        return QStringLiteral("aqua");
    default:
        return QStringLiteral("#%1").arg(rgb & 0xFFFFFF, 6, 16, QLatin1Char('0'));
    }
}

} // namespace

std::unique_ptr<TBoardState> CopyOf(const TBoardState& board) { return std::make_unique<TBoardState>(board); }

void WriteText(const std::filesystem::path& path, const std::string& text) {
    std::ofstream(path, std::ios::binary) << text;
}

// Compares the whole record byte for byte, so a different rule table, generation or population
// fails it even when the cells agree. Use SameCells when only the cells matter.
bool SameBoard(const TBoardState& a, const TBoardState& b) { return std::memcmp(&a, &b, sizeof a) == 0; }

bool SameCells(const TCellGrid& a, const TCellGrid& b) { return a == b; }

std::int32_t LiveCells(const TCellGrid& cells) {
    return static_cast<std::int32_t>(std::count(cells.begin(), cells.end(), cellAlive));
}

// Works on a heap copy and leaves `board` as it was.
std::unique_ptr<TBoardState> Advanced(const TBoardState& board, const TRuleTable& rules, int steps) {
    auto result = CopyOf(board);
    result->rules = rules;
    for (int i = 0; i < steps; ++i) {
        StepGeneration(*result, rules, TTopology::Wall);
    }
    // With zero steps the population stays as copied, while the rule table has already been
    // replaced.
    if (steps > 0) {
        result->population = LiveCells(result->cells);
    }
    return result;
}

QImage ExpectedPicture(const TBoardState& board) {
    QImage image(kPixels, kPixels, QImage::Format_RGB32);
    for (int py = 0; py < kPixels; ++py) {
        auto* line = reinterpret_cast<QRgb*>(image.scanLine(py));
        for (int px = 0; px < kPixels; ++px) {
            QRgb colour = kWhite;
            // A cell covers four pixels after its grid line: pixel 7 has remainder 2 and belongs
            // to cell 1. Pixel 480 is a grid line, so the largest index computed is 479 / 5 = 95
            // and CellIndex is never asked for cell 96.
            if (px % 5 != 0 && py % 5 != 0) {
                colour = board.cells[CellIndex(px / 5, py / 5)] == cellAlive ? kAqua : kBlue;
            }
            line[px] = colour;
        }
    }
    return image;
}

::testing::AssertionResult SamePicture(const QImage& actual, const QImage& expected) {
    // The sizes must agree first, because the loops below use the expected image's bounds to read
    // both images.
    if (actual.size() != expected.size()) {
        return ::testing::AssertionFailure() << "picture is " << actual.width() << "x" << actual.height()
                                             << ", expected " << expected.width() << "x" << expected.height();
    }
    // The scan lines are read as QRgb below, which needs a format with 32 bits per pixel.
    const QImage a = actual.convertToFormat(QImage::Format_RGB32);
    const QImage e = expected.convertToFormat(QImage::Format_RGB32);
    for (int py = 0; py < e.height(); ++py) {
        const auto* la = reinterpret_cast<const QRgb*>(a.constScanLine(py));
        const auto* le = reinterpret_cast<const QRgb*>(e.constScanLine(py));
        for (int px = 0; px < e.width(); ++px) {
            if ((la[px] | 0xFF000000) != (le[px] | 0xFF000000)) {
                // For a pixel on a grid line the cell named is the one to its right or below:
                // pixel (5, 7) is reported as cell (1, 1).
                return ::testing::AssertionFailure()
                       << "pixel (" << px << ", " << py << ") of cell (" << px / 5 << ", " << py / 5 << ") is "
                       << ColourName(la[px]).toStdString() << ", expected " << ColourName(le[px]).toStdString();
            }
        }
    }
    return ::testing::AssertionSuccess();
}

// GoogleTest finds this overload by argument type and uses it when an EXPECT_EQ on two states
// fails.
void PrintTo(const ControlStates& s, std::ostream* out) {
    *out << "{selectors enabled " << s.selectorsEnabled << "/9, CtrButton " << (s.ctrEnabled ? "on" : "off") << " \""
         << s.ctrCaption.toStdString() << "\", Next " << s.next << ", Clear " << s.clear << ", Rand " << s.rand
         << ", Msave " << s.msave << ", Mload " << s.mload << ", File items " << s.fileItems << "/3, Move items "
         << s.moveItems << "/4, About " << s.about << ", Undo " << s.undo << ", Redo " << s.redo << ", Copy " << s.copy
         << ", Paste " << s.paste << ", pace items " << s.paceItems << "/6}";
}

SeenBox Describe(QWidget* dialog) {
    SeenBox seen;
    seen.title = dialog->windowTitle();
    // Any other kind of dialog yields only its title; the icon stays NoIcon and the text and
    // buttons stay empty.
    if (auto* box = qobject_cast<QMessageBox*>(dialog)) {
        seen.text = box->text();
        seen.icon = box->icon();
        for (QAbstractButton* button : box->buttons()) {
            seen.buttons << button->text();
        }
    }
    return seen;
}

void AnswerInTurn(std::vector<std::function<void(QWidget*)>> actions) {
    if (actions.empty()) {
        return;
    }
    auto first = std::move(actions.front());
    actions.erase(actions.begin());
    // The next dialog is looked for only once this one has been answered.
    WhenModal(
        [first = std::move(first), rest = std::move(actions)](QWidget* dialog) mutable {
            // The action has to close its dialog before the next wait is armed, or that wait could
            // find the same dialog again.
            first(dialog);
            // The remaining actions are moved out of the closure, so it can serve one dialog only.
            // The chain ends when the list arrives empty.
            AnswerInTurn(std::move(rest));
        },
        kWaitMs);
}

// `seen` is held by reference and must outlive the dialog; the button text is copied.
std::function<void(QWidget*)> RecordAndClick(SeenBox& seen, const QString& button) {
    return [&seen, button](QWidget* dialog) {
        // Recorded before the click, since the click may close the dialog.
        seen = Describe(dialog);
        ClickButton(dialog, button);
    };
}

std::function<void(QWidget*)> ChooseFileAction(const QString& fileName) {
    return [fileName](QWidget* dialog) { ChooseFile(dialog, fileName); };
}

DropOutcome DropUrls(QWidget* target, const QList<QUrl>& urls) {
    QMimeData data;
    data.setUrls(urls);
    const QPoint at(100, 100);
    DropOutcome outcome;
    QDragEnterEvent enter(at, Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
    // Starts out refused, so an accepted event afterwards means that a handler accepted it.
    enter.ignore();
    QApplication::sendEvent(target, &enter);
    outcome.enterAccepted = enter.isAccepted();
    // The shell hands a drop over even where the drag was refused; the
    // window must refuse it again on its own.
    QDropEvent drop(QPointF(at), Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
    drop.ignore();
    QApplication::sendEvent(target, &drop);
    outcome.dropAccepted = drop.isAccepted();
    return outcome;
}

// The thread starts in the initialiser list and uses the mutex, the condition and the flag at
// once. This works because `thread_` is the last member declared; moving it up would start the
// thread before the others exist. `what` is kept as a pointer, so its text must outlive the
// watchdog.
Watchdog::Watchdog(const char* what, std::chrono::seconds limit)
    : thread_([this, what, limit] {
          std::unique_lock lock(mutex_);
          // The predicate covers a wake-up without cause and a `done_` set before the wait began.
          // False means that the limit passed with `done_` still unset.
          if (!changed_.wait_for(lock, limit, [this] { return done_; })) {
              std::fprintf(stderr, "hung: %s\n", what);
              std::abort();
          }
      }) {}

Watchdog::~Watchdog() {
    {
        // Setting the flag under the mutex keeps the notification from falling between the
        // thread's check of `done_` and its going to sleep.
        const std::lock_guard lock(mutex_);
        done_ = true;
    }
    changed_.notify_all();
    // The thread must have ended before the mutex and the condition it uses are destroyed.
    thread_.join();
}

void WriteBoardFile(const fs::path& path, const TBoardState& board) { SaveBoardFile(path, board); }

void WriteBytes(const fs::path& path, std::size_t size, char fill) {
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    const std::string bytes(size, fill);
    out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
}

QString QPath(const fs::path& path) { return QString::fromStdString(path.string()); }

// A filter on the application object sees the events for every object in the main thread, so no
// widget has to be registered. The application must exist first.
DeliveredEvents::DeliveredEvents() { QCoreApplication::instance()->installEventFilter(this); }

DeliveredEvents::~DeliveredEvents() { QCoreApplication::instance()->removeEventFilter(this); }

int DeliveredEvents::Count() const {
    int total = 0;
    for (const auto& [type, count] : counts_) {
        total += count;
    }
    return total;
}

std::string DeliveredEvents::Types() const {
    const QMetaEnum names = QMetaEnum::fromType<QEvent::Type>();
    std::string text;
    for (const auto& [type, count] : counts_) {
        // Event types without an enum name, such as those registered at run time, give null here
        // and are printed as their number.
        const char* name = names.valueToKey(type);
        text += (text.empty() ? "" : ", ") + std::string(name != nullptr ? name : std::to_string(type).c_str()) + " " +
                std::to_string(count);
    }
    return text;
}

bool DeliveredEvents::eventFilter(QObject* /*watched*/, QEvent* event) {
    if (event->type() != QEvent::DeferredDelete) {
        ++counts_[static_cast<int>(event->type())];
    }
    // False passes the event on to its receiver, so counting changes nothing in what the
    // application does.
    return false;
}

void WindowTest::SetUp() {
    SetApplicationTitle(kAppTitle);
    form = std::make_unique<TForm1>();
    // The worker parks as its first act.
    ASSERT_TRUE(QTest::qWaitFor([this] { return form->RunThread().Parked(); }, kWaitMs));
}

void WindowTest::TearDown() {
    form.reset();
    // Whatever the window left queued must find nothing to act on.
    QCoreApplication::processEvents();
    // processEvents can leave deferred deletions queued when it is called outside a running event
    // loop, so they are flushed explicitly before the next test.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

void WindowTest::ShowWindow() {
    form->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(form.get()));
}

void WindowTest::ClickPixel(int px, int py, Qt::MouseButton button, Qt::KeyboardModifiers keys) {
    const QPointF at(px, py);
    const QPointF global = form->screen->mapToGlobal(at);
    // The buttons argument is the state after the event: the pressed button is down here, and none
    // is down in the release.
    QMouseEvent press(QEvent::MouseButtonPress, at, global, button, button, keys);
    QApplication::sendEvent(form->screen, &press);
    QMouseEvent release(QEvent::MouseButtonRelease, at, global, button, Qt::NoButton, keys);
    QApplication::sendEvent(form->screen, &release);
}

void WindowTest::MovePointer(QPoint pixel) {
    QCursor::setPos(form->screen->mapToGlobal(pixel));
    QCoreApplication::processEvents();
}

void WindowTest::DrawCells(const std::vector<Cell>& cells) {
    for (const auto& [x, y] : cells) {
        // Aims inside the cell's block, clear of the grid lines: cell (3, 3) is clicked at pixel
        // (17, 17), and 17 / 5 is 3 with remainder 2.
        ClickPixel(5 * x + 2, 5 * y + 2);
    }
}

void WindowTest::Select(int count, int code) {
    form->RuleGroups()[static_cast<std::size_t>(count)]->ItemButton(code)->click();
}

void WindowTest::SelectAll(int code) {
    for (int count = 0; count < kRuleCount; ++count) {
        Select(count, code);
    }
}

Selection WindowTest::Selected() const {
    Selection selection{};
    for (std::size_t i = 0; i < selection.size(); ++i) {
        selection[i] = form->RuleGroups()[i]->ItemIndex();
    }
    return selection;
}

// Groups of controls are counted rather than reduced to one flag, so a single selector left in the
// wrong state shows up as 8 instead of 9.
ControlStates WindowTest::States() const {
    ControlStates s;
    for (const TRadioGroup* group : form->RuleGroups()) {
        s.selectorsEnabled += group->isEnabled() ? 1 : 0;
    }
    s.ctrEnabled = form->CtrButton->isEnabled();
    s.ctrCaption = form->CtrButton->Caption();
    s.next = form->NextButton->isEnabled();
    s.clear = form->ClearButton->isEnabled();
    s.rand = form->RandButton->isEnabled();
    s.msave = form->MsaveButton->isEnabled();
    s.mload = form->MloadButton->isEnabled();
    for (const TMenuItem* item : {form->MenuSave, form->MenuLoad, form->MenuExit}) {
        s.fileItems += item->Available() ? 1 : 0;
    }
    for (const TMenuItem* item : {form->MenuUp, form->MenuRight, form->MenuDown, form->MenuLeft}) {
        s.moveItems += item->Available() ? 1 : 0;
    }
    s.about = form->MenuAbout->Available();
    s.undo = form->Item(TCommandId::Undo)->Available();
    s.redo = form->Item(TCommandId::Redo)->Available();
    s.copy = form->Item(TCommandId::Copy)->Available();
    s.paste = form->Item(TCommandId::Paste)->Available();
    for (const TCommandId pace : kPaceIds) {
        s.paceItems += form->Item(pace)->Available() ? 1 : 0;
    }
    return s;
}

int WindowTest::ShownGeneration() const {
    const QString text = form->sedaiP->Caption();
    const QString prefix = QStringLiteral("世代 ");
    if (!text.startsWith(prefix)) {
        // An unreadable caption counts as below every real generation, so WaitForShownGeneration
        // goes on waiting for it to change.
        return -1;
    }
    bool ok = false;
    const int value = text.mid(prefix.size()).toInt(&ok);
    return ok ? value : -1;
}

QString WindowTest::GenerationText() const { return form->sedaiP->Caption(); }

QString WindowTest::PopulationText() const { return form->creN->Caption(); }

// As long as the generation shown keeps advancing: a slow machine (a sanitizer
// build, both cores busy) takes longer, and a run that stalls fails within
// kWaitMs of its last generation.
bool WindowTest::WaitForShownGeneration(int generation) {
    // The shown number may skip values: waiting for 10 from 3 can see 5, then 11, and ends there.
    // A target already reached returns at once without serving events.
    for (int shown = ShownGeneration(); shown < generation; shown = ShownGeneration()) {
        if (!QTest::qWaitFor([&] { return ShownGeneration() != shown; }, kWaitMs)) return false;
    }
    return true;
}

bool WindowTest::WaitForHandBack() {
    // QTest::qWaitFor sleeps between its checks; ServeUntil polls without pausing, so little time
    // passes between the hand-back and the return.
    return ServeUntil([this] { return !form->WorkerOwnsBoard(); }, kWaitMs);
}

// The run can go past the requested count before the stopping click takes effect, so read the
// generation from the board afterwards. A failed ASSERT leaves only this helper; the calling test
// continues unless it checks for a fatal failure.
void WindowTest::RunFor(int generations) {
    const int from = ShownGeneration();
    // The same button starts and stops a run, so a click while the worker still owned the board
    // would not start a new one.
    ASSERT_FALSE(form->WorkerOwnsBoard());
    form->CtrButton->click();
    ASSERT_TRUE(WaitForShownGeneration(from + generations)) << "the run does not advance";
    form->CtrButton->click();
    ASSERT_TRUE(WaitForHandBack()) << "the board is never handed back";
}

::testing::AssertionResult WindowTest::ShowsBoard(const TBoardState& board) const {
    const QImage expected = ExpectedPicture(board);
    // The working bitmap and the screen's picture are checked separately, and the prefix in the
    // message tells which one is wrong.
    if (auto work = SamePicture(form->View().workBmp.Image(), expected); !work) {
        return ::testing::AssertionFailure() << "workBmp: " << work.message();
    }
    if (auto shown = SamePicture(form->screen->Picture(), expected); !shown) {
        return ::testing::AssertionFailure() << "screen: " << shown.message();
    }
    return ::testing::AssertionSuccess();
}

void BoardWithHistory::SetUp() {
    WindowTest::SetUp();
    DrawCells(Concat(Glider(20, 20), {{0, 0}, {95, 95}}));
    // The step comes before the last cell and the rule change, so neither of them has influenced
    // the stored generation.
    form->NextButton->click();
    DrawCells({{60, 10}});
    Select(0, ruleBirth);
}

bool OpensNoDialog(const std::function<void()>& action) {
    // A dialog runs its own event loop, where this timer keeps firing.
    int opened = 0;
    QTimer watch;
    watch.setInterval(10);
    QObject::connect(&watch, &QTimer::timeout, [&opened] {
        if (QWidget* dialog = QApplication::activeModalWidget()) {
            // A dialog that stays open over several ticks is counted more than once; only zero or
            // not zero matters to the result.
            ++opened;
            if (auto* asDialog = qobject_cast<QDialog*>(dialog)) {
                asDialog->reject();
            } else {
                dialog->close();
            }
        }
    });
    watch.start();
    action();
    return opened == 0;
}

TRuleTable RulesOf(const Selection& selection) {
    TRuleTable rules{};
    // The item index of selector i is used directly as the rule code for i live neighbours, the
    // same code that Select takes.
    std::copy(selection.begin(), selection.end(), rules.begin());
    return rules;
}

bool ServeUntil(const std::function<bool()>& condition, int timeoutMs) {
    QElapsedTimer clock;
    clock.start();
    // The condition is tested before the clock, so one that already holds succeeds even with a
    // zero time-out, and one met in the last round still counts.
    while (!condition()) {
        if (clock.elapsed() > timeoutMs) {
            return false;
        }
        QCoreApplication::processEvents();
        // processEvents returns at once when nothing is queued, so yielding gives the worker a
        // chance to run.
        std::this_thread::yield();
    }
    return true;
}

// (x, y) is the top left corner of the 3 x 3 box and is itself empty: Glider(20, 20) starts with
// cell (21, 20). The bounds are not checked; on 96 columns x may be at most 93.
std::vector<Cell> Glider(std::int32_t x, std::int32_t y) {
    return {{x + 1, y}, {x + 2, y + 1}, {x, y + 2}, {x + 1, y + 2}, {x + 2, y + 2}};
}

std::vector<Cell> RPentomino(std::int32_t x, std::int32_t y) {
    return {{x + 1, y}, {x + 2, y}, {x, y + 1}, {x + 1, y + 1}, {x + 1, y + 2}};
}

// `a` is taken by value, so the caller's list is untouched. Cells present in both lists stay
// twice, and DrawCells would click them twice.
std::vector<Cell> Concat(std::vector<Cell> a, const std::vector<Cell>& b) {
    a.insert(a.end(), b.begin(), b.end());
    return a;
}
