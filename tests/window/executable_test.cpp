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
#include <gtest/gtest.h>

#include "atlas_files.h"
#include "engine/board_state.h"
#include "storage/board_file.h"

// Last: Xlib defines macros such as None, Status and Bool.
#include <X11/Xlib.h>

extern char** environ;

namespace {

using namespace std::chrono_literals;

const std::string kWindowCaption = "ゾルテミア ";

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
std::vector<std::string> ChildEnvironment(const std::string& runtimeDir) {
    std::vector<std::string> entries;
    for (char** entry = environ; *entry != nullptr; ++entry) {
        const std::string text = *entry;
        if (text.rfind("LSAN_OPTIONS=", 0) == 0) {
            entries.push_back(text + ":print_suppressions=0");
        } else if (text.rfind("QT_QPA_PLATFORM=", 0) != 0 && text.rfind("XDG_RUNTIME_DIR=", 0) != 0) {
            entries.push_back(text);
        }
    }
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

bool IsBoardAt(const QImage& image, int left, int top, const Cells& alive) {
    for (int py = 0; py < 481; ++py) {
        const auto* line = reinterpret_cast<const QRgb*>(image.constScanLine(top + py)) + left;
        for (int px = 0; px < 481; ++px) {
            const bool grid = px % 5 == 0 || py % 5 == 0;
            const bool live = !grid && alive.count({px / 5, py / 5}) != 0;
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
std::optional<QPoint> FindBoard(const QImage& grabbed, const Cells& alive) {
    const QImage image = grabbed.convertToFormat(QImage::Format_RGB32);
    for (int top = 0; top + 481 <= image.height(); ++top) {
        for (int left = 0; left + 481 <= image.width(); ++left) {
            auto at = [&](int px, int py) { return image.pixel(left + px, top + py); };
            if (IsWhite(at(0, 0)) && IsWhite(at(480, 480)) && (IsBlue(at(1, 1)) || IsAqua(at(1, 1))) &&
                IsBoardAt(image, left, top, alive)) {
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

class Executable : public ::testing::Test {
protected:
    void SetUp() override {
        char pattern[] = "/tmp/zoltemia-exe-XXXXXX";
        ASSERT_NE(mkdtemp(pattern), nullptr);
        dir = pattern;
        runtimeDir = dir + "/runtime";
        ASSERT_EQ(mkdir(runtimeDir.c_str(), 0700), 0);
        const char* display = std::getenv("DISPLAY");
        ASSERT_TRUE(display != nullptr && *display != '\0') << "no X display: this test runs under xvfb-run";
        x.reset(XOpenDisplay(nullptr));
        ASSERT_NE(x, nullptr) << "cannot open display " << display;
        environment = ChildEnvironment(runtimeDir);
        errPath = dir + "/stderr.txt";
    }

    void TearDown() override {
        if (!dir.empty() && !HasFailure()) {
            std::filesystem::remove_all(dir);
        }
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

    std::optional<QPoint> WaitForBoard(const Cells& alive) {
        return WaitOnScreen<QPoint>([&](const QImage& image) { return FindBoard(image, alive); });
    }

    Window WaitForWindow(const std::string& title) {
        const auto window = WaitOnScreen<Window>([&](const QImage&) -> std::optional<Window> {
            const Window found = FindWindow(x.get(), title);
            return found != None ? std::optional<Window>(found) : std::nullopt;
        });
        return window.value_or(None);
    }

    // Closes the main window as a window manager would, and wants a clean end.
    void CloseAndExpectCleanEnd() {
        const Window window = FindWindow(x.get(), kWindowCaption);
        ASSERT_NE(window, None) << "no window titled \"" << kWindowCaption << "\"";
        SendDeleteWindow(x.get(), window);
        const std::optional<int> status = program->WaitFor(20s);
        ASSERT_TRUE(status) << "the program did not end after its window was closed";
        ASSERT_TRUE(WIFEXITED(*status)) << "ended by signal " << WTERMSIG(*status);
        EXPECT_EQ(WEXITSTATUS(*status), 0);
        EXPECT_EQ(ReadFile(errPath), "");
        EXPECT_EQ(ReadFile(dir + "/stdout.txt"), "");
    }

    std::string dir;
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

// The rule browser of the real program, from the analysis menu, on the atlas
// installed beside it: share/zoltemia/atlas.sqlite next to the program's folder.
TEST_F(Executable, TheRuleBrowserShowsTheAtlasInstalledBesideTheProgram) {
    const std::filesystem::path prefix = dir + "/prefix";
    std::filesystem::create_directories(prefix / "bin");
    std::filesystem::create_directories(prefix / "share/zoltemia");
    std::filesystem::copy_file(ZOLTEMIA_PATH, prefix / "bin/zoltemia");
    WriteAtlasFile(prefix / "share/zoltemia/atlas.sqlite", {RowOf(0, {8, 0, 0, 0})});
    Start({}, (prefix / "bin/zoltemia").string());
    ASSERT_TRUE(WaitForBoard({}));
    const Window window = FindWindow(x.get(), kWindowCaption);
    ASSERT_NE(window, None);
    for (const std::vector<std::string>& keys :
         {std::vector<std::string>{"/usr/bin/xdotool", "windowfocus", "--sync", std::to_string(window)},
          std::vector<std::string>{"/usr/bin/xdotool", "key", "--delay", "200", "alt+i", "b"}}) {
        Child xdotool(keys, environment, dir + "/xdotool.out", dir + "/xdotool.err");
        const std::optional<int> status = xdotool.WaitFor(20s);
        ASSERT_TRUE(status && WIFEXITED(*status) && WEXITSTATUS(*status) == 0) << ReadFile(dir + "/xdotool.err");
    }
    const Window browser = WaitForWindow("規則一覧");
    ASSERT_NE(browser, None) << "no window titled 規則一覧";
    // Tile (0, 0), 8 pixels square: the all-birth rule, whose soups all died.
    const auto tile = WaitOnScreen<QPoint>([](const QImage& image) -> std::optional<QPoint> {
        const QRgb dies = qRgb(40, 40, 40);
        for (int y = 0; y + 8 <= image.height(); ++y) {
            for (int x = 0; x + 8 <= image.width(); ++x) {
                bool block = true;
                for (int i = 0; i < 64 && block; ++i) block = image.pixel(x + i % 8, y + i / 8) == dies;
                if (block) return QPoint(x, y);
            }
        }
        return std::nullopt;
    });
    EXPECT_TRUE(tile) << "the installed atlas's tile (0, 0) is not on the screen";
    SendDeleteWindow(x.get(), browser);
    CloseAndExpectCleanEnd();
}

} // namespace
