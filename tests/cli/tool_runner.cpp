// SPDX-License-Identifier: GPL-3.0-or-later
#include "tool_runner.h"

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <fstream>
#include <sstream>
#include <stdexcept>
#include <thread>

// Starts the command-line tool as a child process and collects its exit status and output for the
// tests. Each runner builds a list of file actions that ties the child's standard streams to
// files, /dev/null or a pseudo-terminal, hands it to Spawn, waits for the child and only then
// reads the files back. The files have fixed hidden names inside the given folder, so two runs
// must not share a folder at the same time. The runners differ in how the child ends: by itself,
// by a signal sent on a condition, or by a kill after a set time.
extern char** environ;

namespace fs = std::filesystem;

namespace {

// The test's environment without a display or a Qt platform.
std::vector<std::string> Environment() {
    std::vector<std::string> entries;
    for (char** entry = environ; *entry != nullptr; ++entry) {
        const std::string text = *entry;
        // The equals sign is part of each prefix, so only the variable of exactly that name is
        // dropped, not one whose name merely begins alike.
        if (text.rfind("DISPLAY=", 0) != 0 && text.rfind("QT_QPA_PLATFORM=", 0) != 0 &&
            text.rfind("WAYLAND_DISPLAY=", 0) != 0) {
            entries.push_back(text);
        }
    }
    return entries;
}

// Builds the null-terminated array that posix_spawn expects. The pointers lead into the caller's
// strings, so the vector must outlive them and must not be changed while they are in use.
std::vector<char*> Pointers(std::vector<std::string>& strings) {
    std::vector<char*> pointers;
    for (std::string& s : strings) pointers.push_back(s.data());
    pointers.push_back(nullptr);
    return pointers;
}

// Takes the arguments by value because it puts the program's path in front of them. It also adds
// to the caller's actions, which the caller still has to destroy.
pid_t Spawn(std::vector<std::string> arguments, posix_spawn_file_actions_t& actions, const fs::path& folder,
            const std::vector<std::string>& extra = {}) {
    arguments.insert(arguments.begin(), ZOLTEMIA_CLI_PATH);
    std::vector<std::string> environment = Environment();
    environment.insert(environment.end(), extra.begin(), extra.end());
    // Taken only after the last insert, since growing a vector moves its strings and would leave
    // these pointers dangling.
    const std::vector<char*> argv = Pointers(arguments);
    const std::vector<char*> envp = Pointers(environment);
    // File actions run in the order they were added, so the caller's opens come before this change
    // of folder. With a relative folder the reverse order would look for the files in
    // folder/folder.
    posix_spawn_file_actions_addchdir_np(&actions, folder.c_str());
    pid_t pid = -1;
    // The error is the return value, not errno.
    const int error = posix_spawn(&pid, argv[0], &actions, nullptr, argv.data(), envp.data());
    if (error != 0) throw std::runtime_error("cannot start " ZOLTEMIA_CLI_PATH);
    return pid;
}

// Blocks until the child has ended and reaps it. An exit with 2 gives 2; death by a signal gives
// -1.
int WaitStatus(pid_t pid) {
    int status = 0;
    waitpid(pid, &status, 0);
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

} // namespace

// A file that cannot be opened reads as an empty string. Binary mode keeps the bytes as they are.
std::string ReadText(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

void WriteText(const fs::path& path, const std::string& text) {
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out << text;
}

TToolRun RunTool(const std::vector<std::string>& arguments, const fs::path& folder, const std::string& input,
                 const std::vector<std::string>& environment) {
    const fs::path in = folder / ".stdin";
    const fs::path out = folder / ".stdout";
    const fs::path err = folder / ".stderr";
    // Must be complete before the child starts reading; the stream is closed, and so flushed, when
    // WriteText returns.
    WriteText(in, input);
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, STDIN_FILENO, in.c_str(), O_RDONLY, 0);
    // A file, unlike a pipe, takes any amount of output without a reader, so the tool cannot block
    // while the test merely waits for it.
    posix_spawn_file_actions_addopen(&actions, STDOUT_FILENO, out.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
    posix_spawn_file_actions_addopen(&actions, STDERR_FILENO, err.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
    const pid_t pid = Spawn(arguments, actions, folder, environment);
    posix_spawn_file_actions_destroy(&actions);

    TToolRun run;
    run.status = WaitStatus(pid);
    run.out = ReadText(out);
    run.err = ReadText(err);
    // Leaves the folder with only the test's own files and those the tool made.
    for (const fs::path& p : {in, out, err}) fs::remove(p);
    return run;
}

TToolRun RunToolOnTerminal(const std::vector<std::string>& arguments, const fs::path& folder,
                           const std::vector<std::string>& environment) {
    // O_NOCTTY keeps the terminal from becoming the controlling terminal of the test process.
    const int master = posix_openpt(O_RDWR | O_NOCTTY);
    if (master < 0 || grantpt(master) != 0 || unlockpt(master) != 0) throw std::runtime_error("no pseudo-terminal");
    const fs::path out = folder / ".stdout";
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, STDIN_FILENO, "/dev/null", O_RDONLY, 0);
    posix_spawn_file_actions_addopen(&actions, STDOUT_FILENO, out.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
    // The child opens the terminal's other end itself and the test never holds it, so the end of
    // the tool closes the last writer and the read below fails instead of waiting on.
    posix_spawn_file_actions_addopen(&actions, STDERR_FILENO, ptsname(master), O_WRONLY | O_NOCTTY, 0);
    const pid_t pid = Spawn(arguments, actions, folder, environment);
    posix_spawn_file_actions_destroy(&actions);

    // Read as it goes, so that the tool never blocks on the terminal, until the
    // terminal reports that its last writer has closed it (EIO) with nothing
    // left unread; a minute bounds a tool that never ends.
    TToolRun run;
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::minutes(1);
    while (std::chrono::steady_clock::now() < deadline) {
        pollfd ready{master, POLLIN, 0};
        // Waits at most a tenth of a second, so the deadline is looked at again even when the tool
        // stays silent.
        if (poll(&ready, 1, 100) <= 0) continue;
        char chunk[4096];
        const ssize_t got = read(master, chunk, sizeof chunk);
        if (got <= 0) break;
        run.err.append(chunk, static_cast<std::size_t>(got));
    }
    // The child has not been waited for yet, so the pid still names it. One that has already ended
    // keeps its exit status; one killed here gives -1.
    kill(pid, SIGKILL); // if it is still there
    run.status = WaitStatus(pid);
    close(master);
    run.out = ReadText(out);
    fs::remove(out);
    return run;
}

TToolRun RunToolSignalled(const std::vector<std::string>& arguments, const fs::path& folder,
                          const std::function<bool()>& ready, int signal) {
    const fs::path out = folder / ".stdout";
    const fs::path err = folder / ".stderr";
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, STDIN_FILENO, "/dev/null", O_RDONLY, 0);
    posix_spawn_file_actions_addopen(&actions, STDOUT_FILENO, out.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
    posix_spawn_file_actions_addopen(&actions, STDERR_FILENO, err.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
    const pid_t pid = Spawn(arguments, actions, folder);
    posix_spawn_file_actions_destroy(&actions);
    TToolRun run;
    int status = 0;
    // WNOHANG returns 0 while the child runs. If it ends first, status is already filled in, the
    // loop stops and no signal is sent.
    while (waitpid(pid, &status, WNOHANG) == 0) {
        if (ready()) {
            kill(pid, signal);
            waitpid(pid, &status, 0);
            break;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    // Decoded here and not by WaitStatus, because the child has been reaped and cannot be waited
    // for a second time.
    run.status = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    run.out = ReadText(out);
    run.err = ReadText(err);
    fs::remove(out);
    fs::remove(err);
    return run;
}

std::string StderrOfInterruptedRun(const std::vector<std::string>& arguments, const fs::path& folder,
                                   std::chrono::milliseconds time) {
    const fs::path err = folder / ".stderr";
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, STDIN_FILENO, "/dev/null", O_RDONLY, 0);
    posix_spawn_file_actions_addopen(&actions, STDOUT_FILENO, "/dev/null", O_WRONLY, 0);
    posix_spawn_file_actions_addopen(&actions, STDERR_FILENO, err.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
    const pid_t pid = Spawn(arguments, actions, folder);
    posix_spawn_file_actions_destroy(&actions);
    std::this_thread::sleep_for(time);
    // SIGKILL cannot be caught, so the tool gets no chance to add a closing message: the text is
    // what had reached the file by then.
    kill(pid, SIGKILL);
    WaitStatus(pid);
    const std::string text = ReadText(err);
    fs::remove(err);
    return text;
}
