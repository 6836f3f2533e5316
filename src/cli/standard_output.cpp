// SPDX-License-Identifier: GPL-3.0-or-later
#include "cli/standard_output.h"

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <iostream>

#include "options/command_error.h"

int CheckStandardOutput(int status) {
    // std::cout writes through stdout's buffer, so flushing that says it all.
    errno = 0;
    const bool flushed = std::fflush(stdout) == 0;
    const int error = errno;
    std::cout.flush();
    // A failed command has said what went wrong already.
    if (status != kExitSuccess || (flushed && std::ferror(stdout) == 0 && std::cout.good())) return status;
    // Where a flush along the way failed (CLI11 ends its help with one), the
    // reason is gone by now.
    std::cerr << "zoltemia-cli: standard output: cannot write" << (error != 0 ? ": " : "")
              << (error != 0 ? std::strerror(error) : "") << "\n";
    return kExitBadInput;
}
