// SPDX-License-Identifier: GPL-3.0-or-later
// Starts the real program on the X server that xvfb-run provides, finds the
// board on the screen (blank, or what a file named on the command line holds),
// closes the window the way a window manager would and checks that the
// program ended cleanly without a word on stderr.
#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <memory>
#include <optional>
#include <set>
#include <sstream>
#include <string>
#include <thread>
#include <utility>
#include <vector>

#include <QImage>
#include <QPoint>
#include <QRect>
#include <gtest/gtest.h>

#include "atlas_files.h"
#include "census/soup.h"
#include "engine/board_state.h"
#include "engine/live_cells.h"
#include "engine/region_edits.h"
#include "engine/symmetric_fill.h"
#include "reference_step.h"
#include "slow_fate.h"
#include "storage/board_file.h"
#include "temp_folder.h"

// Last: Xlib defines macros such as None, Status and Bool.
#include <X11/Xlib.h>

extern char** environ;

namespace {

using namespace std::chrono_literals;

const std::string kWindowCaption = "ゾルテミア ";
// The title Qt's Japanese translation gives the save dialog.
const std::string kSaveDialogTitle = "名前を付けて保存";

std::string ReadFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

// The environment of the children: the X server of xvfb-run instead of any
// platform asked for by the test runner, and a private runtime folder. In a
// sanitizer build the leak checker keeps its list of suppressions to itself,
// so that stderr carries only what the program says (and real leak reports).
// The xcb plugin's own warnings are off: without a window manager it may say
// "internal error … called on mapped window" when a window is shown while the
// server is still mapping it, a race inside Qt that the pixels do not show.
std::vector<std::string> ChildEnvironment(const std::string& runtimeDir) {
    std::vector<std::string> entries;
    for (char** entry = environ; *entry != nullptr; ++entry) {
        const std::string text = *entry;
        if (text.rfind("LSAN_OPTIONS=", 0) == 0) {
            entries.push_back(text + ":print_suppressions=0");
        } else if (text.rfind("QT_QPA_PLATFORM=", 0) != 0 && text.rfind("XDG_RUNTIME_DIR=", 0) != 0 &&
                   text.rfind("QT_LOGGING_RULES=", 0) != 0) {
            entries.push_back(text);
        }
    }
    entries.push_back("QT_LOGGING_RULES=qt.qpa.xcb.warning=false");
    entries.push_back("QT_QPA_PLATFORM=xcb");
    entries.push_back("XDG_RUNTIME_DIR=" + runtimeDir);
    return entries;
}

// A child process with its output sent to files; killed if still running
// when the test ends.
class Child {
public:
    Child(const std::vector<std::string>& arguments, const std::vector<std::string>& environment,
          const std::string& outPath, const std::string& errPath) {
        std::vector<char*> argv;
        for (const std::string& a : arguments) {
            argv.push_back(const_cast<char*>(a.c_str()));
        }
        argv.push_back(nullptr);
        std::vector<char*> envp;
        for (const std::string& e : environment) {
            envp.push_back(const_cast<char*>(e.c_str()));
        }
        envp.push_back(nullptr);
        posix_spawn_file_actions_t actions;
        posix_spawn_file_actions_init(&actions);
        posix_spawn_file_actions_addopen(&actions, STDIN_FILENO, "/dev/null", O_RDONLY, 0);
        posix_spawn_file_actions_addopen(&actions, STDOUT_FILENO, outPath.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
        posix_spawn_file_actions_addopen(&actions, STDERR_FILENO, errPath.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
        if (posix_spawn(&pid_, argv[0], &actions, nullptr, argv.data(), envp.data()) != 0) {
            pid_ = -1;
        }
        posix_spawn_file_actions_destroy(&actions);
    }
    Child(const Child&) = delete;
    Child& operator=(const Child&) = delete;
    ~Child() {
        if (Running()) {
            kill(pid_, SIGKILL);
            waitpid(pid_, nullptr, 0);
        }
    }

    bool Started() const { return pid_ > 0; }
    bool Running() const { return pid_ > 0 && !status_; }

    // The wait status once the child has ended within `limit`.
    std::optional<int> WaitFor(std::chrono::milliseconds limit) {
        const auto deadline = std::chrono::steady_clock::now() + limit;
        while (Running()) {
            int status = 0;
            const pid_t ended = waitpid(pid_, &status, WNOHANG);
            if (ended == pid_) {
                status_ = status;
                break;
            }
            if (std::chrono::steady_clock::now() >= deadline) {
                break;
            }
            std::this_thread::sleep_for(20ms);
        }
        return status_;
    }

private:
    pid_t pid_ = -1;
    std::optional<int> status_;
};

bool IsWhite(QRgb rgb) { return (rgb & 0xFFFFFFU) == 0xFFFFFFU; }
bool IsBlue(QRgb rgb) { return (rgb & 0xFFFFFFU) == 0x0000FFU; }
bool IsAqua(QRgb rgb) { return (rgb & 0xFFFFFFU) == 0x00FFFFU; }

using Cells = std::set<std::pair<int, int>>; // live (x, y)

// A blinker at the middle of the board, lying and standing.
const Cells kAcross = {{47, 48}, {48, 48}, {49, 48}};
const Cells kDown = {{48, 47}, {48, 48}, {48, 49}};

bool IsFrame(QRgb rgb) { return (rgb & 0xFFFFFFU) == 0xFF0000U; }

// A selection's frame: the grid lines around its cells, in pixels of the picture.
struct SelectionFrame {
    int left, top, right, bottom;

    bool Has(int px, int py) const {
        const bool across = px >= left && px <= right && (py == top || py == bottom);
        const bool down = py >= top && py <= bottom && (px == left || px == right);
        return across || down;
    }
};

SelectionFrame FrameAround(int x, int y, int width, int height) {
    return {5 * x, 5 * y, 5 * (x + width), 5 * (y + height)};
}

bool IsBoardAt(const QImage& image, int left, int top, const Cells& alive,
               const std::optional<SelectionFrame>& frame = std::nullopt) {
    for (int py = 0; py < 481; ++py) {
        const auto* line = reinterpret_cast<const QRgb*>(image.constScanLine(top + py)) + left;
        for (int px = 0; px < 481; ++px) {
            const bool grid = px % 5 == 0 || py % 5 == 0;
            const bool live = !grid && alive.count({px / 5, py / 5}) != 0;
            if (frame && frame->Has(px, py)) {
                if (!IsFrame(line[px])) return false;
                continue;
            }
            if (grid ? !IsWhite(line[px]) : live ? !IsAqua(line[px]) : !IsBlue(line[px])) {
                return false;
            }
        }
    }
    return true;
}

// The top-left corner of the complete board with exactly these live cells:
// every pixel whose column or row is a multiple of 5 white, the cells aqua
// where alive and pure blue elsewhere.
// With a frame, its pixels are the frame's colour instead.
std::optional<QPoint> FindBoard(const QImage& grabbed, const Cells& alive,
                                const std::optional<SelectionFrame>& frame = std::nullopt) {
    const QImage image = grabbed.convertToFormat(QImage::Format_RGB32);
    for (int top = 0; top + 481 <= image.height(); ++top) {
        for (int left = 0; left + 481 <= image.width(); ++left) {
            auto at = [&](int px, int py) { return image.pixel(left + px, top + py); };
            const auto corner = [&](int px, int py) {
                return frame && frame->Has(px, py) ? IsFrame(at(px, py)) : IsWhite(at(px, py));
            };
            if (corner(0, 0) && corner(480, 480) && (IsBlue(at(1, 1)) || IsAqua(at(1, 1))) &&
                IsBoardAt(image, left, top, alive, frame)) {
                return QPoint(left, top);
            }
        }
    }
    return std::nullopt;
}

std::string Utf8Property(Display* display, Window window, Atom property, Atom type) {
    Atom actualType = None;
    int format = 0;
    unsigned long count = 0;
    unsigned long after = 0;
    unsigned char* data = nullptr;
    std::string value;
    if (XGetWindowProperty(display, window, property, 0, 1024, False, type, &actualType, &format, &count, &after,
                           &data) == Success &&
        data != nullptr) {
        if (actualType == type && format == 8) {
            value.assign(reinterpret_cast<const char*>(data), count);
        }
        XFree(data);
    }
    return value;
}

// A window listed by XQueryTree may be gone by the time it is asked about (a
// tooltip, a menu): that is no error here, and Xlib's default handler would
// end the test process for it.
int IgnoreGoneWindows(Display*, XErrorEvent* error) {
    if (error->error_code != BadWindow) {
        ADD_FAILURE() << "X error " << static_cast<int>(error->error_code) << " in request "
                      << static_cast<int>(error->request_code);
    }
    return 0;
}

// The mapped top-level window with this title, or None.
Window FindWindow(Display* display, const std::string& title) {
    const Atom netWmName = XInternAtom(display, "_NET_WM_NAME", False);
    const Atom utf8 = XInternAtom(display, "UTF8_STRING", False);
    Window root = 0;
    Window parent = 0;
    Window* children = nullptr;
    unsigned int count = 0;
    Window found = None;
    if (XQueryTree(display, DefaultRootWindow(display), &root, &parent, &children, &count) != 0) {
        for (unsigned int i = 0; i < count && found == None; ++i) {
            XWindowAttributes attributes;
            if (XGetWindowAttributes(display, children[i], &attributes) != 0 && attributes.map_state == IsViewable &&
                Utf8Property(display, children[i], netWmName, utf8) == title) {
                found = children[i];
            }
        }
        if (children != nullptr) {
            XFree(children);
        }
    }
    return found;
}

// What a window manager sends when the user clicks the close box.
void SendDeleteWindow(Display* display, Window window) {
    XEvent event{};
    event.xclient.type = ClientMessage;
    event.xclient.window = window;
    event.xclient.message_type = XInternAtom(display, "WM_PROTOCOLS", False);
    event.xclient.format = 32;
    event.xclient.data.l[0] = static_cast<long>(XInternAtom(display, "WM_DELETE_WINDOW", False));
    event.xclient.data.l[1] = CurrentTime;
    XSendEvent(display, window, False, NoEventMask, &event);
    XFlush(display);
}

// A click of the left button at (x, y) of the window, as the X server
// delivers one.
void SendClick(Display* display, Window window, int x, int y) {
    for (const int type : {ButtonPress, ButtonRelease}) {
        XEvent event{};
        event.xbutton.type = type;
        event.xbutton.display = display;
        event.xbutton.window = window;
        event.xbutton.root = DefaultRootWindow(display);
        event.xbutton.x = x;
        event.xbutton.y = y;
        event.xbutton.button = Button1;
        event.xbutton.state = type == ButtonRelease ? Button1Mask : 0;
        event.xbutton.same_screen = True;
        event.xbutton.time = CurrentTime;
        XSendEvent(display, window, True, type == ButtonPress ? ButtonPressMask : ButtonReleaseMask, &event);
    }
    XFlush(display);
}

// The pixels of a rectangle of a grab, to compare with another grab's.
QImage Crop(const QImage& grabbed, const QRect& rectangle) {
    return grabbed.copy(rectangle).convertToFormat(QImage::Format_RGB32);
}

// One colour all over: a panel without text.
bool IsBlank(const QImage& image) {
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            if (image.pixel(x, y) != image.pixel(0, 0)) return false;
    return true;
}

class Executable : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_FALSE(dir.empty());
        runtimeDir = dir + "/runtime";
        ASSERT_EQ(mkdir(runtimeDir.c_str(), 0700), 0);
        const char* display = std::getenv("DISPLAY");
        ASSERT_TRUE(display != nullptr && *display != '\0') << "no X display: this test runs under xvfb-run";
        // The server may still be busy with the last test's clients.
        const auto deadline = std::chrono::steady_clock::now() + 30s;
        while (!(x.reset(XOpenDisplay(nullptr)), x) && std::chrono::steady_clock::now() < deadline) {
            std::this_thread::sleep_for(100ms);
        }
        ASSERT_NE(x, nullptr) << "cannot open display " << display;
        XSetErrorHandler(IgnoreGoneWindows);
        environment = ChildEnvironment(runtimeDir);
        errPath = dir + "/stderr.txt";
    }

    void Start(const std::vector<std::string>& arguments, const std::string& path = ZOLTEMIA_PATH) {
        std::vector<std::string> command = {path};
        command.insert(command.end(), arguments.begin(), arguments.end());
        program = std::make_unique<Child>(command, environment, dir + "/stdout.txt", errPath);
        ASSERT_TRUE(program->Started()) << "cannot start " << path;
    }

    // Grabs the screen until `found` finds what it looks for in a grab.
    template <class T> std::optional<T> WaitOnScreen(const std::function<std::optional<T>(const QImage&)>& found) {
        const std::string shot = dir + "/screen.png";
        const auto deadline = std::chrono::steady_clock::now() + 30s;
        while (std::chrono::steady_clock::now() < deadline) {
            if (program->WaitFor(0ms)) {
                ADD_FAILURE() << "the program ended early; stderr: " << ReadFile(errPath);
                return std::nullopt;
            }
            Child grab({SCREEN_GRAB_PATH, shot}, environment, dir + "/grab.out", dir + "/grab.err");
            const std::optional<int> status = grab.WaitFor(10s);
            if (!(status && WIFEXITED(*status) && WEXITSTATUS(*status) == 0)) {
                ADD_FAILURE() << "screen_grab failed: " << ReadFile(dir + "/grab.err");
                return std::nullopt;
            }
            QImage image;
            if (image.load(QString::fromStdString(shot))) {
                if (std::optional<T> result = found(image)) {
                    return result;
                }
            }
            std::this_thread::sleep_for(200ms);
        }
        ADD_FAILURE() << "not on the screen; last grab kept in " << shot;
        return std::nullopt;
    }

    // Keys typed as a user would, into `window` once it has the focus, or
    // into whichever window has it.
    void Type(Window window, const std::vector<std::string>& keys) {
        std::vector<std::string> command = {"/usr/bin/xdotool"};
        if (window != None) {
            command.insert(command.end(), {"windowfocus", "--sync", std::to_string(window)});
        }
        command.insert(command.end(), keys.begin(), keys.end());
        Child tool(command, environment, dir + "/xdotool.out", dir + "/xdotool.err");
        const std::optional<int> status = tool.WaitFor(20s);
        ASSERT_TRUE(status && WIFEXITED(*status) && WEXITSTATUS(*status) == 0)
            << "xdotool failed: " << ReadFile(dir + "/xdotool.err");
    }

    // The window's part of a grab of the whole screen.
    QImage GrabWindow(Window window) {
        const std::string shot = dir + "/window.png";
        Child grab({SCREEN_GRAB_PATH, shot}, environment, dir + "/grab.out", dir + "/grab.err");
        const std::optional<int> status = grab.WaitFor(10s);
        if (!(status && WIFEXITED(*status) && WEXITSTATUS(*status) == 0)) {
            ADD_FAILURE() << "screen_grab failed: " << ReadFile(dir + "/grab.err");
            return {};
        }
        XWindowAttributes attributes;
        int left = 0;
        int top = 0;
        Window unused = 0;
        if (XGetWindowAttributes(x.get(), window, &attributes) == 0 ||
            !XTranslateCoordinates(x.get(), window, DefaultRootWindow(x.get()), 0, 0, &left, &top, &unused)) {
            ADD_FAILURE() << "the window is gone";
            return {};
        }
        return QImage(QString::fromStdString(shot)).copy(left, top, attributes.width, attributes.height);
    }

    // The window's picture once two grabs in a row agree: drawn, and not
    // being redrawn. Null if it never settles within the deadline.
    QImage WaitForSteadyWindow(Window window) {
        const auto deadline = std::chrono::steady_clock::now() + 30s;
        QImage last = GrabWindow(window);
        while (std::chrono::steady_clock::now() < deadline) {
            QImage next = GrabWindow(window);
            if (!next.isNull() && next == last) return next;
            last = std::move(next);
        }
        return {};
    }

    // Whether the window's picture comes to differ from `shown`.
    bool WaitForWindowChange(Window window, const QImage& shown) {
        const auto deadline = std::chrono::steady_clock::now() + 30s;
        while (std::chrono::steady_clock::now() < deadline) {
            const QImage now = GrabWindow(window);
            if (!now.isNull() && now != shown) return true;
        }
        return false;
    }

    // Waits for a file to be written whole (the program writes it atomically).
    bool WaitForFile(const std::string& path) {
        const auto deadline = std::chrono::steady_clock::now() + 20s;
        while (!std::filesystem::exists(path)) {
            if (std::chrono::steady_clock::now() >= deadline) {
                return false;
            }
            std::this_thread::sleep_for(100ms);
        }
        return true;
    }

    std::optional<QPoint> WaitForBoard(const Cells& alive, const std::optional<SelectionFrame>& frame = std::nullopt) {
        return WaitOnScreen<QPoint>([&](const QImage& image) { return FindBoard(image, alive, frame); });
    }

    Window WaitForWindow(const std::string& title) {
        const auto window = WaitOnScreen<Window>([&](const QImage&) -> std::optional<Window> {
            const Window found = FindWindow(x.get(), title);
            return found != None ? std::optional<Window>(found) : std::nullopt;
        });
        return window.value_or(None);
    }

    // Saves to `path` through the save dialog that `keys` open on `window`,
    // once the dialog is there to type into. While the command is disabled
    // (a run still going) the menu is closed again and the keys tried anew,
    // for up to two minutes.
    void SaveThroughDialog(Window window, const std::vector<std::string>& keys, const std::string& path) {
        const auto deadline = std::chrono::steady_clock::now() + 120s;
        Window dialog = None;
        while (dialog == None && std::chrono::steady_clock::now() < deadline) {
            Type(window, keys);
            for (int look = 0; look < 20 && dialog == None; ++look) {
                std::this_thread::sleep_for(100ms);
                dialog = FindWindow(x.get(), kSaveDialogTitle);
            }
            if (dialog == None) Type(None, {"key", "Escape"});
        }
        ASSERT_NE(dialog, None) << "no save dialog";
        Type(dialog, {"type", path});
        Type(dialog, {"key", "Return"});
    }

    // Closes the main window as a window manager would, and wants a clean end:
    // nothing on stderr but any number of `tolerated` lines.
    void CloseAndExpectCleanEnd(const std::string& tolerated = {}) {
        const Window window = FindWindow(x.get(), kWindowCaption);
        ASSERT_NE(window, None) << "no window titled \"" << kWindowCaption << "\"";
        SendDeleteWindow(x.get(), window);
        const std::optional<int> status = program->WaitFor(20s);
        ASSERT_TRUE(status) << "the program did not end after its window was closed";
        ASSERT_TRUE(WIFEXITED(*status)) << "ended by signal " << WTERMSIG(*status);
        EXPECT_EQ(WEXITSTATUS(*status), 0);
        std::string err = ReadFile(errPath);
        for (std::size_t at; !tolerated.empty() && (at = err.find(tolerated)) != std::string::npos;) {
            err.erase(at, tolerated.size());
        }
        EXPECT_EQ(err, "");
        EXPECT_EQ(ReadFile(dir + "/stdout.txt"), "");
    }

    // The program at `path` started on a horizontal blinker under Life: the
    // client area's top-left on the screen, once the board shows.
    std::optional<QPoint> StartOnBlinker(const std::string& path = ZOLTEMIA_PATH) {
        auto stored = std::make_unique<TBoardState>();
        for (const auto& [cx, cy] : kAcross) stored->cells[CellIndex(cx, cy)] = cellAlive;
        stored->rules = kDefaultRules;
        SaveBoardFile(dir + "/blinker.lfd", *stored);
        Start({dir + "/blinker.lfd"}, path);
        const std::optional<QPoint> board = WaitForBoard(kAcross);
        return board ? std::optional<QPoint>(*board - QPoint(8, 2)) : std::nullopt;
    }

    // A click on the point `onScreen`, sent to `window`.
    void ClickOnScreen(Window window, QPoint onScreen) {
        int left = 0;
        int top = 0;
        Window unused = 0;
        XTranslateCoordinates(x.get(), window, DefaultRootWindow(x.get()), 0, 0, &left, &top, &unused);
        SendClick(x.get(), window, onScreen.x() - left, onScreen.y() - top);
    }

    TempFolder folder{"zoltemia-exe", TempFolder::Kept::OnFailure};
    std::string dir = folder.Path().string();
    std::string runtimeDir;
    std::string errPath;
    std::vector<std::string> environment;
    std::unique_ptr<Display, int (*)(Display*)> x{nullptr, XCloseDisplay};
    std::unique_ptr<Child> program;
};

TEST_F(Executable, ShowsTheBlankBoardAndClosesCleanly) {
    Start({});
    const std::optional<QPoint> board = WaitForBoard({});
    ASSERT_TRUE(board) << "no blank board on the screen";
    EXPECT_EQ(ReadFile(errPath), "");

    const Window window = FindWindow(x.get(), kWindowCaption);
    ASSERT_NE(window, None) << "no window titled \"" << kWindowCaption << "\"";
    XWindowAttributes attributes;
    ASSERT_NE(XGetWindowAttributes(x.get(), window, &attributes), 0);
    int windowLeft = 0;
    int windowTop = 0;
    Window unused = 0;
    XTranslateCoordinates(x.get(), window, DefaultRootWindow(x.get()), 0, 0, &windowLeft, &windowTop, &unused);
    // Without a window manager there is no frame, so the window itself has
    // the outer size; the board sits 8 pixels in from its left edge, below
    // the menu bar.
    EXPECT_EQ(attributes.width, 720);
    EXPECT_EQ(attributes.height, 574);
    EXPECT_EQ(board->x() - windowLeft, 8);
    EXPECT_GT(board->y() - windowTop, 2);
    EXPECT_LT(board->y() + 481, windowTop + attributes.height);

    CloseAndExpectCleanEnd();
}

// `zoltemia FILE` opens FILE as a drop would: a board file is loaded, a
// pattern imported centred; a further argument is ignored.
TEST_F(Executable, OpensTheBoardFileOrPatternNamedOnTheCommandLine) {
    auto stored = std::make_unique<TBoardState>();
    const Cells boardCells = {{0, 0}, {95, 0}, {10, 50}, {11, 50}, {95, 95}};
    for (const auto& [cx, cy] : boardCells) {
        stored->cells[CellIndex(cx, cy)] = cellAlive;
    }
    stored->generation = 12;
    stored->rules = kDefaultRules;
    SaveBoardFile(dir + "/board.lfd", *stored);
    std::ofstream(dir + "/glider.rle") << "#N Glider\nx = 3, y = 3, rule = B3/S23\nbo$2bo$3o!\n";
    const Cells gliderCells = {{47, 46}, {48, 47}, {46, 48}, {47, 48}, {48, 48}};

    const std::pair<std::vector<std::string>, Cells> runs[] = {
        {{dir + "/board.lfd"}, boardCells},
        {{dir + "/glider.rle", dir + "/board.lfd"}, gliderCells},
    };
    for (const auto& [arguments, cells] : runs) {
        SCOPED_TRACE(arguments.front());
        Start(arguments);
        ASSERT_TRUE(WaitForBoard(cells)) << "the file's cells are not on the screen";
        CloseAndExpectCleanEnd();
    }
}

// A refused file shows its message over the window once the window is up;
// the board stays blank.
TEST_F(Executable, RefusedFileShowsItsMessageOverTheWindow) {
    std::ofstream(dir + "/highlife.rle") << "x = 3, y = 3, rule = B36/S23\nbo$2bo$3o!\n";
    Start({dir + "/highlife.rle"});
    const Window box = WaitForWindow("ゾルテミア");
    ASSERT_NE(box, None) << "no message box titled ゾルテミア";
    EXPECT_NE(FindWindow(x.get(), kWindowCaption), None) << "the box came before the window";
    SendDeleteWindow(x.get(), box);
    ASSERT_TRUE(WaitForBoard({})) << "the board is not blank";
    CloseAndExpectCleanEnd();
}

// "解析(&I)" → "生物数グラフ(&G)" opens the graph; it follows an auto-run, and
// its own menu saves the picture and the numbers through the save dialog. The
// run stops by itself ("周期で停止(&S)") at the R-pentomino's first repeat,
// over a thousand generations on, and the numbers are the plain stepping's,
// from the loaded board to that generation.
TEST_F(Executable, GraphWindowFollowsARunAndSavesItsPictureAndNumbers) {
    auto stored = std::make_unique<TBoardState>();
    const Cells cells = {{48, 47}, {49, 47}, {47, 48}, {48, 48}, {48, 49}}; // an R-pentomino
    for (const auto& [cx, cy] : cells) {
        stored->cells[CellIndex(cx, cy)] = cellAlive;
    }
    stored->rules = kDefaultRules;
    SaveBoardFile(dir + "/r.lfd", *stored);
    Start({dir + "/r.lfd"});
    ASSERT_TRUE(WaitForBoard(cells));
    const Window main = FindWindow(x.get(), kWindowCaption);
    ASSERT_NE(main, None);

    Type(main, {"key", "--delay", "200", "alt+i", "s"}); // 周期で停止(&S)
    Type(main, {"key", "--delay", "200", "alt+i", "g"});
    const Window graph = WaitForWindow("生物数グラフ");
    ASSERT_NE(graph, None) << "no window titled 生物数グラフ";
    const QImage before = WaitForSteadyWindow(graph);
    ASSERT_FALSE(before.isNull()) << "the graph never settles before the run";

    Type(main, {"key", "alt+r"}); // 自動更新(&R)
    EXPECT_TRUE(WaitForWindowChange(graph, before)) << "the graph does not follow the run";

    const std::string csv = dir + "/graph.csv";
    const std::string png = dir + "/graph.png";
    // The save dialog takes the focus: the name goes into it, then Enter.
    for (const auto& [item, path] : {std::pair{"c", csv}, std::pair{"p", png}}) {
        SaveThroughDialog(graph, {"key", "--delay", "200", "alt+f", item}, path);
        ASSERT_TRUE(WaitForFile(path)) << "nothing written to " << path;
    }

    std::istringstream rows(ReadFile(csv));
    std::string row;
    ASSERT_TRUE(std::getline(rows, row));
    EXPECT_EQ(row, "generation,population");
    int generation = 0;
    for (; std::getline(rows, row); ++generation) {
        ASSERT_EQ(row, std::to_string(generation) + "," + std::to_string(CountLive(stored->cells)));
        ReferenceStep(*stored, stored->rules);
    }
    EXPECT_GT(generation, 100) << "the run was not followed";
    QImage picture;
    ASSERT_TRUE(picture.load(QString::fromStdString(png), "PNG"));
    EXPECT_GE(picture.width(), 200);
    EXPECT_GE(picture.height(), 100);

    CloseAndExpectCleanEnd();
}

// "解析(&I)" → "物体一覧(&O)" on a board of two blocks, a blinker and a
// beehive: the dialog opens beside the window, Space picks its first row (the
// blocks, the most common kind) and the blocks turn yellow on the board while
// the others stay aqua; Esc closes the list and takes the highlight with it.
// The highlighted screen is kept as object-list.png for a look.
TEST_F(Executable, ObjectListHighlightsThePickedKindOnTheBoard) {
    const Cells blocks = {{10, 10}, {11, 10}, {10, 11}, {11, 11}, {70, 70}, {71, 70}, {70, 71}, {71, 71}};
    const Cells others = {{30, 10}, {31, 10}, {32, 10}, {51, 10}, {52, 10}, {50, 11}, {53, 11}, {51, 12}, {52, 12}};
    Cells all = blocks;
    all.insert(others.begin(), others.end());
    auto stored = std::make_unique<TBoardState>();
    for (const auto& [cx, cy] : all) stored->cells[CellIndex(cx, cy)] = cellAlive;
    stored->rules = kDefaultRules;
    SaveBoardFile(dir + "/objects.lfd", *stored);
    Start({dir + "/objects.lfd"});
    const std::optional<QPoint> board = WaitForBoard(all);
    ASSERT_TRUE(board) << "the file's cells are not on the screen";
    const Window main = FindWindow(x.get(), kWindowCaption);
    ASSERT_NE(main, None);

    Type(main, {"key", "--delay", "200", "alt+i", "o"});
    const Window list = WaitForWindow("物体一覧");
    ASSERT_NE(list, None) << "no window titled 物体一覧";
    const auto cellIs = [&](const QImage& image, const std::pair<int, int>& cell, QRgb colour) {
        return (image.pixel(board->x() + 5 * cell.first + 2, board->y() + 5 * cell.second + 2) & 0xFFFFFFU) == colour;
    };
    Type(list, {"key", "space"});
    const std::optional<QImage> highlighted = WaitOnScreen<QImage>([&](const QImage& image) -> std::optional<QImage> {
        const QImage shown = image.convertToFormat(QImage::Format_RGB32);
        for (const auto& cell : blocks)
            if (!cellIs(shown, cell, 0xFFFF00U)) return std::nullopt;
        for (const auto& cell : others)
            if (!cellIs(shown, cell, 0x00FFFFU)) return std::nullopt;
        return shown;
    });
    ASSERT_TRUE(highlighted) << "the blocks are not highlighted";
    highlighted->save(QString::fromStdString(dir + "/object-list.png"));
    if (const char* keep = std::getenv("ZOLTEMIA_KEEP_SCREENSHOT")) highlighted->save(QString::fromUtf8(keep));

    Type(list, {"key", "Escape"});
    EXPECT_TRUE(WaitForBoard(all)) << "the highlight stays after the list closed";
    CloseAndExpectCleanEnd();
}

// The fate panel of the real window, beside the generation, read off the
// screen: a blinker's "周期 2" once a step is shown, and for a blinker beside
// a cell that dies, nothing before the step and the same text after it. A
// pulsar's "周期 3" tells the panel's texts apart.
TEST_F(Executable, ShowsTheBlinkersPeriodAfterOneStep) {
    const Cells blinker = {{47, 48}, {48, 48}, {49, 48}};
    Cells blinkerAndCell = blinker;
    blinkerAndCell.insert({5, 5});
    const auto save = [&](const std::string& name, const Cells& cells) {
        auto stored = std::make_unique<TBoardState>();
        for (const auto& [cx, cy] : cells) stored->cells[CellIndex(cx, cy)] = cellAlive;
        stored->rules = kDefaultRules;
        SaveBoardFile(dir + "/" + name, *stored);
        return dir + "/" + name;
    };
    std::ofstream(dir + "/pulsar.cells") << "..OOO...OOO\n\nO....O.O....O\nO....O.O....O\nO....O.O....O\n"
                                            "..OOO...OOO\n\n..OOO...OOO\nO....O.O....O\nO....O.O....O\n"
                                            "O....O.O....O\n\n..OOO...OOO\n";

    // The panel's rectangle on the screen, from where the board is; a step
    // is a click on "世代更新(&N)".
    std::optional<QPoint> client;
    const auto panel = [&] { return QRect(client->x() + 424, client->y() + 488, 90, 18); };
    const auto grabPanel = [&](const std::function<bool(const QImage&)>& wanted) {
        return WaitOnScreen<QImage>([&](const QImage& image) -> std::optional<QImage> {
            const QImage shown = Crop(image, panel());
            return wanted(shown) ? std::optional<QImage>(shown) : std::nullopt;
        });
    };
    const auto step = [&] {
        const Window window = FindWindow(x.get(), kWindowCaption);
        ASSERT_NE(window, None);
        int left = 0;
        int top = 0;
        Window unused = 0;
        XTranslateCoordinates(x.get(), window, DefaultRootWindow(x.get()), 0, 0, &left, &top, &unused);
        SendClick(x.get(), window, client->x() - left + 608 + 48, client->y() - top + 352 + 12);
    };
    const auto open = [&](const std::string& path, const Cells& cells) {
        Start({path});
        const std::optional<QPoint> board = WaitForBoard(cells);
        ASSERT_TRUE(board) << "the file's cells are not on the screen";
        client = *board - QPoint(8, 2);
    };

    open(save("blinker.lfd", blinker), blinker);
    step();
    ASSERT_TRUE(WaitForBoard({{48, 47}, {48, 48}, {48, 49}})) << "the step is not on the screen";
    const std::optional<QImage> period2 = grabPanel([](const QImage& shown) { return !IsBlank(shown); });
    ASSERT_TRUE(period2) << "no text in the fate panel";
    CloseAndExpectCleanEnd();

    open(save("blinker-and-cell.lfd", blinkerAndCell), blinkerAndCell);
    const std::optional<QImage> before = grabPanel([](const QImage&) { return true; });
    ASSERT_TRUE(before);
    EXPECT_TRUE(IsBlank(*before)) << "the fate shows before the cell has died";
    step();
    ASSERT_TRUE(WaitForBoard({{48, 47}, {48, 48}, {48, 49}}));
    EXPECT_TRUE(grabPanel([&](const QImage& shown) { return shown == *period2; }))
        << "the panel does not show the blinker's text";
    CloseAndExpectCleanEnd();

    Cells pulsar;
    std::istringstream rows(ReadFile(dir + "/pulsar.cells"));
    std::string row;
    for (int y = 0; std::getline(rows, row); ++y)
        for (int column = 0; column < static_cast<int>(row.size()); ++column)
            if (row[static_cast<std::size_t>(column)] == 'O') pulsar.insert({column + 41, y + 41}); // centred
    open(dir + "/pulsar.cells", pulsar);
    const std::optional<QImage> period3 = grabPanel([](const QImage& shown) { return !IsBlank(shown); });
    ASSERT_TRUE(period3) << "no text in the fate panel for a pulsar";
    EXPECT_NE(*period3, *period2);
    CloseAndExpectCleanEnd();
}

// "解析(&I)" → "周期で停止(&S)" on: an auto-run stops by itself at the first
// generation that repeats an earlier one, as plain stepping finds it (T + P),
// with that generation on the board. What stopped is saved through
// "状況保存(&S)", which a run leaves disabled, and read back.
TEST_F(Executable, CycleStopEndsARunAtItsFirstRepeat) {
    auto soup = MakeSoup("stop", 0);
    auto blinker = std::make_unique<TBoardState>();
    for (const auto& [cx, cy] : Cells{{47, 48}, {48, 48}, {49, 48}}) blinker->cells[CellIndex(cx, cy)] = cellAlive;
    blinker->rules = kDefaultRules;
    for (TBoardState* start : {blinker.get(), soup.get()}) {
        SCOPED_TRACE(start == soup.get() ? "soup" : "blinker");
        const TFateAnalysis expected = SlowFate(*start, 100'000);
        ASSERT_GT(expected.fate.period, 0) << "no repeat within the budget";
        const std::int64_t repeat = expected.fate.transient + expected.fate.period;
        TBoardState atRepeat = *start;
        for (std::int64_t g = 0; g < repeat; ++g) ReferenceStep(atRepeat, atRepeat.rules);

        SaveBoardFile(dir + "/start.lfd", *start);
        Cells alive;
        for (int cy = 0; cy < kBoardSide; ++cy)
            for (int cx = 0; cx < kBoardSide; ++cx)
                if (start->cells[CellIndex(cx, cy)] == cellAlive) alive.insert({cx, cy});
        Start({dir + "/start.lfd"});
        ASSERT_TRUE(WaitForBoard(alive));
        const Window main = FindWindow(x.get(), kWindowCaption);
        ASSERT_NE(main, None);
        Type(main, {"key", "--delay", "200", "alt+i", "s"}); // 周期で停止(&S)
        Type(main, {"key", "alt+r"});                        // 自動更新(&R)
        // 状況保存(&S) opens its dialog only once the run has stopped.
        const std::string saved = dir + "/stopped.lfd";
        std::filesystem::remove(saved);
        SaveThroughDialog(main, {"key", "--delay", "200", "alt+f", "s"}, saved);
        ASSERT_TRUE(WaitForFile(saved)) << "nothing saved: the run did not stop by itself";
        auto stopped = std::make_unique<TBoardState>();
        ASSERT_TRUE(LoadBoardFile(saved, *stopped));
        EXPECT_EQ(stopped->generation, repeat);
        EXPECT_EQ(stopped->cells, atRepeat.cells);
        CloseAndExpectCleanEnd();
    }
}

// "解析(&I)" → "境界(&E)" → "トーラス(&T)": a glider in the corner crosses both
// edges at once; undone, the switch leaves the walls, where the glider turns
// into a block; saved as a board file, the torus is said to be lost.
TEST_F(Executable, AGliderCrossesTheTorusEdgeAndASaveSaysTheTorusIsLost) {
    const Cells glider = {{94, 93}, {95, 94}, {93, 95}, {94, 95}, {95, 95}};
    auto stored = std::make_unique<TBoardState>();
    for (const auto& [cx, cy] : glider) stored->cells[CellIndex(cx, cy)] = cellAlive;
    stored->rules = kDefaultRules;
    SaveBoardFile(dir + "/corner.lfd", *stored);
    Start({dir + "/corner.lfd"});
    ASSERT_TRUE(WaitForBoard(glider));
    const Window main = FindWindow(x.get(), kWindowCaption);
    ASSERT_NE(main, None);
    const std::vector<std::string> toTorus = {"key", "--delay", "200", "alt+i", "e", "t"};
    const std::vector<std::string> fourSteps = {"key", "--delay", "100", "alt+n", "alt+n", "alt+n", "alt+n"};

    Type(main, toTorus);
    Type(main, fourSteps);
    ASSERT_TRUE(WaitForBoard({{0, 0}, {94, 0}, {95, 0}, {95, 94}, {0, 95}})) << "the glider did not wrap";
    Type(main, {"key", "--delay", "200", "ctrl+z", "ctrl+z", "ctrl+z", "ctrl+z", "ctrl+z"}); // the steps, the switch
    ASSERT_TRUE(WaitForBoard(glider));
    Type(main, fourSteps);
    ASSERT_TRUE(WaitForBoard({{94, 94}, {95, 94}, {94, 95}, {95, 95}})) << "undo left the torus";

    Type(main, toTorus);
    const std::string saved = dir + "/torus.lfd";
    SaveThroughDialog(main, {"key", "--delay", "200", "alt+f", "s"}, saved);
    ASSERT_TRUE(WaitForFile(saved));
    const Window box = WaitForWindow("ゾルテミア");
    ASSERT_NE(box, None) << "no message that the board file loses the torus";
    Type(box, {"key", "Return"});
    ASSERT_TRUE(WaitOnScreen<bool>([&](const QImage&) -> std::optional<bool> {
        return FindWindow(x.get(), "ゾルテミア") == None ? std::optional<bool>(true) : std::nullopt;
    })) << "the message stays open";
    CloseAndExpectCleanEnd();
}

// The rule browser of the real program, from the analysis menu, on the atlas
// installed beside it (share/zoltemia/atlas.sqlite next to the program's
// folder): it shows the mosaic, a filter fades a tile, a click applies the
// tile's rule as a step that "元に戻す" takes back, and "見本を配置" puts the
// rule's sample soup on the board. The rule is told by what a step does: the
// all-birth rule of tile (0, 0) fills the board, where Life turns a blinker.
TEST_F(Executable, TheRuleBrowserFiltersAppliesRulesAndPlacesSoups) {
    const std::filesystem::path prefix = dir + "/prefix";
    std::filesystem::create_directories(prefix / "bin");
    std::filesystem::create_directories(prefix / "share/zoltemia");
    std::filesystem::copy_file(ZOLTEMIA_PATH, prefix / "bin/zoltemia");
    TAtlasRow allBirth = RowOf(0, {8, 0, 0, 0});
    allBirth.samples = R"({"dies":[["r",3]],"still":[],"oscillates":[],"none":[]})";
    WriteAtlasFile(prefix / "share/zoltemia/atlas.sqlite", {allBirth});

    const Cells& across = kAcross;
    const Cells& down = kDown;
    const std::optional<QPoint> started = StartOnBlinker((prefix / "bin/zoltemia").string());
    ASSERT_TRUE(started);
    const QPoint client = *started;
    const Window main = FindWindow(x.get(), kWindowCaption);
    ASSERT_NE(main, None);
    const auto click = [&](Window window, QPoint onScreen) { ClickOnScreen(window, onScreen); };
    const auto step = [&] { click(main, client + QPoint(608 + 48, 352 + 12)); }; // "世代更新(&N)"

    Type(main, {"key", "--delay", "200", "alt+i", "b"});
    const Window browser = WaitForWindow("規則一覧");
    ASSERT_NE(browser, None) << "no window titled 規則一覧";
    // Tile (0, 0), 8 pixels square: the all-birth rule, whose soups all died.
    const QRgb dies = qRgb(40, 40, 40);
    const auto tileAt = [&](const QImage& image, int x, int y) {
        for (int i = 0; i < 64; ++i)
            if (image.pixel(x + i % 8, y + i / 8) != dies) return false;
        return true;
    };
    const auto tile = WaitOnScreen<QPoint>([&](const QImage& image) -> std::optional<QPoint> {
        for (int y = 0; y + 8 <= image.height(); ++y)
            for (int x = 0; x + 8 <= image.width(); ++x)
                if (tileAt(image, x, y)) return QPoint(x, y);
        return std::nullopt;
    });
    ASSERT_TRUE(tile) << "the installed atlas's tile (0, 0) is not on the screen";

    // "周期(&P)": no soup of this rule oscillates, so its tile fades, and
    // comes back when the filter is off again.
    Type(browser, {"key", "alt+p"});
    EXPECT_TRUE(WaitOnScreen<bool>([&](const QImage& image) -> std::optional<bool> {
        return tileAt(image, tile->x(), tile->y()) ? std::nullopt : std::optional<bool>(true);
    })) << "the period filter does not fade the tile";
    Type(browser, {"key", "alt+p"});
    EXPECT_TRUE(WaitOnScreen<bool>([&](const QImage& image) -> std::optional<bool> {
        return tileAt(image, tile->x(), tile->y()) ? std::optional<bool>(true) : std::nullopt;
    })) << "the tile stays faded with the filter off";

    click(browser, *tile + QPoint(4, 4));
    // The browser opens over the main window: bring the board back into view.
    Type(None, {"windowraise", std::to_string(main)});
    step();
    Cells everything;
    for (int cy = 0; cy < kBoardSide; ++cy)
        for (int cx = 0; cx < kBoardSide; ++cx) everything.insert({cx, cy});
    ASSERT_TRUE(WaitForBoard(everything)) << "the tile's rule was not applied";
    Type(main, {"key", "--delay", "200", "ctrl+z", "ctrl+z"}); // the step, then the rule
    ASSERT_TRUE(WaitForBoard(across));
    step();
    ASSERT_TRUE(WaitForBoard(down)) << "元に戻す did not take the rule back";

    Type(browser, {"key", "alt+s"}); // 見本を配置(&S)
    const std::unique_ptr<TBoardState> soup = MakeSoup("r", 3);
    Cells soupCells;
    for (int cy = 0; cy < kBoardSide; ++cy)
        for (int cx = 0; cx < kBoardSide; ++cx)
            if (soup->cells[CellIndex(cx, cy)] == cellAlive) soupCells.insert({cx, cy});
    EXPECT_TRUE(WaitForBoard(soupCells)) << "the sample soup is not on the board";
    SendDeleteWindow(x.get(), browser);
    CloseAndExpectCleanEnd();
}

// "規則を入力(&U)..." typed into as a user would and undone; then a pattern
// copied under Day & Night pasted onto a Life board, answered each way.
TEST_F(Executable, TypedRuleNameAndAPastedPatternsRule) {
    const Cells& across = kAcross;
    const Cells& down = kDown;
    const std::optional<QPoint> started = StartOnBlinker();
    ASSERT_TRUE(started);
    const QPoint client = *started;
    const Window main = FindWindow(x.get(), kWindowCaption);
    ASSERT_NE(main, None);
    const auto clickAt = [&](QPoint inClient) { ClickOnScreen(main, client + inClient); };
    const auto step = [&] { clickAt(QPoint(608 + 48, 352 + 12)); }; // "世代更新(&N)"
    // A modal dialog answered: the main window takes clicks again once it is gone.
    const auto waitGone = [&](const std::string& title) {
        ASSERT_TRUE(WaitOnScreen<bool>([&](const QImage&) -> std::optional<bool> {
            return FindWindow(x.get(), title) == None ? std::optional<bool>(true) : std::nullopt;
        })) << title
            << " stays open";
    };
    const auto enterRule = [&](const std::string& text) {
        Type(main, {"key", "ctrl+u"});
        const Window dialog = WaitForWindow("規則を入力");
        ASSERT_NE(dialog, None) << "no window titled 規則を入力";
        Type(dialog, {"type", text}); // over the current rule, which is selected
        Type(dialog, {"key", "Return"});
        waitGone("規則を入力");
    };

    // Under Day & Night (B3678/S34678) the blinker's middle has too few
    // neighbours to survive, and only the cells beside it are born.
    enterRule("Day & Night");
    step();
    ASSERT_TRUE(WaitForBoard({{48, 47}, {48, 49}})) << "the selectors are not on Day & Night";
    Type(main, {"key", "--delay", "200", "ctrl+z", "ctrl+z"}); // the step, then the rule
    ASSERT_TRUE(WaitForBoard(across));
    step();
    ASSERT_TRUE(WaitForBoard(down)) << "元に戻す did not take Day & Night back";

    // The vertical blinker copied as RLE under Day & Night, then the rule
    // undone and the board cleared: the paste lands centred, where it was.
    enterRule("DAY&NIGHT"); // case, punctuation and blanks do not matter
    Type(main, {"key", "--delay", "200", "ctrl+c", "ctrl+z"});
    clickAt(QPoint(496 + 48, 392 + 12)); // "クリア(&C)"
    const Window warning = WaitForWindow("警告");
    ASSERT_NE(warning, None);
    Type(warning, {"key", "Return"});
    waitGone("警告");
    ASSERT_TRUE(WaitForBoard({}));
    Type(None, {"mousemove", "0", "0"}); // off the board: the paste is centred
    const Cells& pasted = down;
    const auto paste = [&](const std::string& answer) {
        Type(main, {"key", "ctrl+v"});
        const Window question = WaitForWindow("確認");
        ASSERT_NE(question, None) << "no question about the pattern's rule";
        Type(question, {"key", answer});
        waitGone("確認");
    };

    paste("Escape");
    paste("alt+n"); // いいえ: the cells under Life
    ASSERT_TRUE(WaitForBoard(pasted)) << "いいえ pasted no cells";
    step();
    ASSERT_TRUE(WaitForBoard(across)) << "いいえ took the pattern's rule";
    Type(main, {"key", "--delay", "200", "ctrl+z", "ctrl+z"}); // the step, then the paste
    ASSERT_TRUE(WaitForBoard({})) << "Esc pasted something, or the paste was not one step";

    paste("alt+y"); // はい: the cells and Day & Night
    ASSERT_TRUE(WaitForBoard(pasted)) << "はい pasted no cells";
    step();
    ASSERT_TRUE(WaitForBoard({{47, 48}, {49, 48}})) << "はい did not take the pattern's rule";
    CloseAndExpectCleanEnd();
}

} // namespace

namespace {

Cells LiveOf(const TBoardState& board) {
    Cells alive;
    for (int cy = 0; cy < kBoardSide; ++cy)
        for (int cx = 0; cx < kBoardSide; ++cx)
            if (board.cells[CellIndex(cx, cy)] == cellAlive) alive.insert({cx, cy});
    return alive;
}

// The editing tools of the real program, by the pointer and the keys of the
// X server: a drag stroke, a Shift+drag selection with its frame, cut and
// paste at the pointer, a turn of the live cells, a D8 fill checked in the
// saved board file, and undo of each.
TEST_F(Executable, DrawsSelectsCutsPastesTurnsAndFillsEachUndone) {
    auto board = std::make_unique<TBoardState>();
    for (const auto& [cx, cy] : Cells{{11, 10}, {12, 11}, {10, 12}, {11, 12}, {12, 12}})
        board->cells[CellIndex(cx, cy)] = cellAlive;
    board->rules = kDefaultRules;
    SaveBoardFile(dir + "/glider.lfd", *board);
    const Cells glider = LiveOf(*board);
    Start({dir + "/glider.lfd"});
    const std::optional<QPoint> origin = WaitForBoard(glider);
    ASSERT_TRUE(origin);
    const Window main = FindWindow(x.get(), kWindowCaption);
    ASSERT_NE(main, None);
    const auto at = [&](int cx, int cy) {
        return std::vector<std::string>{"mousemove", "--sync", std::to_string(origin->x() + 5 * cx + 2),
                                        std::to_string(origin->y() + 5 * cy + 2)};
    };
    const auto concat = [](std::vector<std::vector<std::string>> parts) {
        std::vector<std::string> all;
        for (const auto& part : parts) all.insert(all.end(), part.begin(), part.end());
        return all;
    };
    const auto undo = [&](const Cells& expected) {
        Type(main, {"key", "ctrl+z"});
        EXPECT_TRUE(WaitForBoard(expected)) << "undo did not bring the board back";
    };

    // A stroke: pointer events five cells apart, every cell between drawn.
    Type(main, concat({at(30, 30), {"mousedown", "1"}, at(35, 30), at(40, 30), {"mouseup", "1"}}));
    Cells stroke = glider;
    for (int cx = 30; cx <= 40; ++cx) stroke.insert({cx, 30});
    ASSERT_TRUE(WaitForBoard(stroke)) << "the stroke is not on the screen";
    undo(glider);

    // Shift+drag selects: the frame runs along the grid lines around it.
    Type(main, concat({{"keydown", "shift"},
                       at(9, 9),
                       {"mousedown", "1"},
                       at(11, 11),
                       at(13, 13),
                       {"mouseup", "1"},
                       {"keyup", "shift"}}));
    const SelectionFrame frame = FrameAround(9, 9, 5, 5);
    ASSERT_TRUE(WaitForBoard(glider, frame)) << "no frame around the selection";

    // Cut, then paste with the pointer on cell (50, 50).
    Type(main, {"key", "ctrl+x"});
    ASSERT_TRUE(WaitForBoard({}, frame)) << "the cut left cells";
    Type(main, concat({at(50, 50), {"key", "ctrl+v"}}));
    Cells pasted;
    for (const auto& [cx, cy] : glider) pasted.insert({cx + 40, cy + 40});
    ASSERT_TRUE(WaitForBoard(pasted, frame)) << "the paste is not at the pointer";

    // Esc removes the selection; a turn is then about the live cells' box.
    Type(main, {"key", "Escape"});
    ASSERT_TRUE(WaitForBoard(pasted));
    auto turned = std::make_unique<TBoardState>();
    for (const auto& [cx, cy] : pasted) turned->cells[CellIndex(cx, cy)] = cellAlive;
    TransformRegion(*turned, {50, 50, 3, 3}, TTransform::RotateRight);
    Type(main, {"key", "ctrl+r"});
    ASSERT_TRUE(WaitForBoard(LiveOf(*turned))) << "the turn is not on the screen";
    undo(pasted);
    undo({});
    undo(glider);

    // A D8 fill of the whole board: "対称(&Y)", the last symmetry, Enter.
    Type(main, {"key", "ctrl+f"});
    const Window dialog = WaitForWindow("乱数で埋める");
    ASSERT_NE(dialog, None) << "no fill dialog";
    Type(dialog, {"key", "--delay", "100", "alt+y", "End", "Return"});
    const std::string saved = dir + "/filled.lfd";
    SaveThroughDialog(main, {"key", "--delay", "200", "alt+f", "s"}, saved);
    ASSERT_TRUE(WaitForFile(saved));
    auto filled = std::make_unique<TBoardState>();
    ASSERT_TRUE(LoadBoardFile(saved, *filled));
    EXPECT_GT(filled->population, kCellCount / 4);
    EXPECT_LT(filled->population, 3 * kCellCount / 4);
    for (const TBoxTransform& transform : SymmetryGroup(TSymmetry::D8)) {
        for (int cx = 0; cx < kBoardSide; ++cx) {
            for (int cy = 0; cy < kBoardSide; ++cy) {
                int tx = cx;
                int ty = cy;
                ApplyTransform(transform, kBoardSide, kBoardSide, tx, ty);
                ASSERT_EQ(filled->cells[CellIndex(cx, cy)], filled->cells[CellIndex(tx, ty)]) << cx << "," << cy;
            }
        }
    }
    ASSERT_TRUE(WaitForBoard(LiveOf(*filled)));
    undo(glider);
    CloseAndExpectCleanEnd();
}

} // namespace
