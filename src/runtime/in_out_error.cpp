// SPDX-License-Identifier: GPL-3.0-or-later
#include "runtime/in_out_error.h"

#include <cerrno>

namespace {

// Gives input/output errors their code and text. FromHost sorts a host error into one of three
// library codes, and the public constructor takes the text from TextFor. A host error that fits
// none goes through the private constructor straight to GenericText, so host code 5 reads as a
// numbered error and not as access denied.
std::string GenericText(int errorCode) { return "I/O ｴﾗｰ (" + std::to_string(errorCode) + ")"; }

} // namespace

EInOutError::EInOutError(int errorCode) : std::runtime_error(TextFor(errorCode)), errorCode_(errorCode) {}

EInOutError::EInOutError(HostCode, int hostError) : std::runtime_error(GenericText(hostError)), errorCode_(hostError) {}

std::string EInOutError::TextFor(int errorCode) {
    switch (errorCode) {
    case kFileNotFound:
        return "ﾌｧｲﾙが見つかりません";
    case kAccessDenied:
        return "ﾌｧｲﾙへのｱｸｾｽが拒否されました";
    case kDiskFull:
        return "ﾃﾞｨｽｸがいっぱいです";
    default:
        return GenericText(errorCode);
    }
}

EInOutError EInOutError::FromHost(const std::error_code& error) {
    const std::error_condition condition = error.default_error_condition();
    if (condition == std::errc::no_such_file_or_directory || condition == std::errc::not_a_directory) {
        return EInOutError(kFileNotFound);
    }
    if (condition == std::errc::permission_denied || condition == std::errc::operation_not_permitted ||
        condition == std::errc::read_only_file_system) {
        return EInOutError(kAccessDenied);
    }
    if (condition == std::errc::no_space_on_device) {
        return EInOutError(kDiskFull);
    }
#ifdef EDQUOT
    // std::errc has no name for an exceeded quota, so the raw number is compared.
    if (error.value() == EDQUOT) {
        return EInOutError(kDiskFull);
    }
#endif
    return EInOutError(HostCode{}, error.value());
}
