// Starts the real program on the X server that xvfb-run provides, finds the
// blank board on the screen, closes the window the way a window manager would
// and checks that the program ended cleanly without a word on stderr.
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
#include <memory>
#include <optional>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include <QImage>
#include <QPoint>
#include <gtest/gtest.h>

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

bool IsBlankBoardAt(const QImage& image, int left, int top) {
    for (int py = 0; py < 481; ++py) {
        const auto* line = reinterpret_cast<const QRgb*>(image.constScanLine(top + py)) + left;
        for (int px = 0; px < 481; ++px) {
            const bool grid = px % 5 == 0 || py % 5 == 0;
            if (grid ? !IsWhite(line[px]) : !IsBlue(line[px])) {
                return false;
            }
        }
    }
    return true;
}

// The top-left corner of a complete blank board: every pixel whose column or
// row is a multiple of 5 white, every other pure blue.
std::optional<QPoint> FindBlankBoard(const QImage& grabbed) {
    const QImage image = grabbed.convertToFormat(QImage::Format_RGB32);
    for (int top = 0; top + 481 <= image.height(); ++top) {
        for (int left = 0; left + 481 <= image.width(); ++left) {
            auto at = [&](int px, int py) { return image.pixel(left + px, top + py); };
            if (IsWhite(at(0, 0)) && IsBlue(at(1, 1)) && IsBlue(at(479, 479)) && IsWhite(at(480, 480)) &&
                IsBlankBoardAt(image, left, top)) {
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
    }

    void TearDown() override {
        if (!dir.empty() && !HasFailure()) {
            std::filesystem::remove_all(dir);
        }
    }

    std::string dir;
    std::string runtimeDir;
};

TEST_F(Executable, ShowsTheBlankBoardAndClosesCleanly) {
    const char* display = std::getenv("DISPLAY");
    ASSERT_TRUE(display != nullptr && *display != '\0') << "no X display: this test runs under xvfb-run";
    const std::unique_ptr<Display, int (*)(Display*)> connection(XOpenDisplay(nullptr), XCloseDisplay);
    Display* x = connection.get();
    ASSERT_NE(x, nullptr) << "cannot open display " << display;

    const std::vector<std::string> environment = ChildEnvironment(runtimeDir);
    const std::string errPath = dir + "/stderr.txt";
    Child program({ZOLTEMIA_PATH}, environment, dir + "/stdout.txt", errPath);
    ASSERT_TRUE(program.Started()) << "cannot start " << ZOLTEMIA_PATH;

    // Grab the screen until the board shows.
    const std::string shot = dir + "/screen.png";
    std::optional<QPoint> board;
    QImage image;
    const auto deadline = std::chrono::steady_clock::now() + 30s;
    while (!board && std::chrono::steady_clock::now() < deadline) {
        ASSERT_FALSE(program.WaitFor(0ms)) << "the program ended early; stderr: " << ReadFile(errPath);
        Child grab({SCREEN_GRAB_PATH, shot}, environment, dir + "/grab.out", dir + "/grab.err");
        ASSERT_TRUE(grab.Started());
        const std::optional<int> status = grab.WaitFor(10s);
        ASSERT_TRUE(status && WIFEXITED(*status) && WEXITSTATUS(*status) == 0)
            << "screen_grab failed: " << ReadFile(dir + "/grab.err");
        if (image.load(QString::fromStdString(shot))) {
            board = FindBlankBoard(image);
        }
        if (!board) {
            std::this_thread::sleep_for(200ms);
        }
    }
    ASSERT_TRUE(board) << "no blank board on the screen; last grab kept in " << shot;
    EXPECT_EQ(ReadFile(errPath), "");

    const Window window = FindWindow(x, kWindowCaption);
    ASSERT_NE(window, None) << "no window titled \"" << kWindowCaption << "\"";
    XWindowAttributes attributes;
    ASSERT_NE(XGetWindowAttributes(x, window, &attributes), 0);
    int windowLeft = 0;
    int windowTop = 0;
    Window unused = 0;
    XTranslateCoordinates(x, window, DefaultRootWindow(x), 0, 0, &windowLeft, &windowTop, &unused);
    // Without a window manager there is no frame, so the window itself has
    // the outer size; the board sits 8 pixels in from its left edge, below
    // the menu bar.
    EXPECT_EQ(attributes.width, 720);
    EXPECT_EQ(attributes.height, 574);
    EXPECT_EQ(board->x() - windowLeft, 8);
    EXPECT_GT(board->y() - windowTop, 2);
    EXPECT_LT(board->y() + 481, windowTop + attributes.height);

    SendDeleteWindow(x, window);
    const std::optional<int> status = program.WaitFor(20s);
    ASSERT_TRUE(status) << "the program did not end after its window was closed";
    ASSERT_TRUE(WIFEXITED(*status)) << "ended by signal " << WTERMSIG(*status);
    EXPECT_EQ(WEXITSTATUS(*status), 0);
    EXPECT_EQ(ReadFile(errPath), "");
    EXPECT_EQ(ReadFile(dir + "/stdout.txt"), "");
}

} // namespace
