// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <stdexcept>
#include <string>
#include <system_error>

// The run-time library's input/output error: carries an error code and the
// library's (Japanese) text for it.
class EInOutError : public std::runtime_error {
public:
    static constexpr int kFileNotFound = 2;
    static constexpr int kAccessDenied = 5;
    static constexpr int kDiskFull = 101;

    // A run-time library code: 2, 5 and 101 have texts of their own.
    explicit EInOutError(int errorCode);

    // Maps a host error (errno value or std::error_code) onto the codes above;
    // codes without a text of their own keep the host's number.
    static EInOutError FromHost(const std::error_code& error);

    int ErrorCode() const noexcept { return errorCode_; }
    static std::string TextFor(int errorCode);

private:
    // Host codes can collide with the library's (EIO is 5), so they always get
    // the generic text.
    struct HostCode {};
    EInOutError(HostCode, int hostError);

    int errorCode_;
};
