// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <stdexcept>
#include <string>

// Exit statuses of every command.
inline constexpr int kExitSuccess = 0;
inline constexpr int kExitBadInput = 1; // a file or its data cannot be used
inline constexpr int kExitUsage = 2;    // the arguments themselves are wrong
// A census stopped by Ctrl+C or SIGTERM: what was written stays, whole.
inline constexpr int kExitInterrupted = 130;

// Ends a command with a message for standard error and an exit status.
class TCommandError : public std::runtime_error {
public:
    TCommandError(int status, const std::string& message) : std::runtime_error(message), status_(status) {}
    int Status() const noexcept { return status_; }

private:
    int status_;
};

[[noreturn]] inline void FailInput(const std::string& message) { throw TCommandError(kExitBadInput, message); }
[[noreturn]] inline void FailUsage(const std::string& message) { throw TCommandError(kExitUsage, message); }
