// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <chrono>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

// Runs the real zoltemia-cli as a user would, with no display: it needs none.

struct TToolRun {
    int status = -1; // exit status, or -1 if it did not exit normally
    std::string out;
    std::string err;
};

// Runs the tool with `arguments` in `folder`, `input` on its standard input,
// `environment` ("NAME=VALUE") added to the test's own.
TToolRun RunTool(const std::vector<std::string>& arguments, const std::filesystem::path& folder,
                 const std::string& input = {}, const std::vector<std::string>& environment = {});

// The same with standard error on a terminal (a pseudo-terminal): `err` is
// everything the terminal received until the tool ended.
TToolRun RunToolOnTerminal(const std::vector<std::string>& arguments, const std::filesystem::path& folder,
                           const std::vector<std::string>& environment);

// Starts a long run with standard error on a file, gives it `time`, stops it
// and returns what it wrote there.
std::string StderrOfInterruptedRun(const std::vector<std::string>& arguments, const std::filesystem::path& folder,
                                   std::chrono::milliseconds time);

// Starts the tool with standard output and error on files, sends it `signal`
// as soon as `ready()` holds (asked every millisecond while the tool runs) and
// waits for it to end. `status` is -1 when the signal ended it.
TToolRun RunToolSignalled(const std::vector<std::string>& arguments, const std::filesystem::path& folder,
                          const std::function<bool()>& ready, int signal);

std::string ReadText(const std::filesystem::path& path);
void WriteText(const std::filesystem::path& path, const std::string& text);
