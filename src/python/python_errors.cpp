// SPDX-License-Identifier: GPL-3.0-or-later
#include "python/python_errors.h"

#include <pybind11/pybind11.h>

#include <cerrno>

#include "english/error_text.h"

namespace py = pybind11;

void RaiseValueError(const std::string& message) { throw py::value_error(message); }

void RaiseHostError(int hostError, const std::string& message) {
    // OSError(errno, ...) answers with the subclass for that errno; the
    // exception is made of that class from the message alone, so that str()
    // is the message as the command line prints it.
    const py::object builtins = py::module_::import("builtins");
    const py::object kind = py::type::of(builtins.attr("OSError")(hostError, ""));
    py::object error = kind(message);
    error.attr("errno") = hostError;
    PyErr_SetObject(kind.ptr(), error.ptr());
    throw py::error_already_set();
}

void RaiseLoadError(const std::string& name, const TLoadError& error, TBoardFormat format) {
    const std::string message = name + ": " + DescribeLoadError(error, format);
    if (error.code == TLoadErrorCode::Unreadable) RaiseHostError(error.hostError != 0 ? error.hostError : EIO, message);
    RaiseValueError(message);
}

void RaiseWriteError(const std::string& name, const EInOutError& error) {
    // The run-time library's own codes back to the host's.
    int hostError = error.ErrorCode();
    switch (hostError) {
    case EInOutError::kFileNotFound:
        hostError = ENOENT;
        break;
    case EInOutError::kAccessDenied:
        hostError = EACCES;
        break;
    case EInOutError::kDiskFull:
        hostError = ENOSPC;
        break;
    default:
        break;
    }
    RaiseHostError(hostError, name + ": cannot write: " + DescribeInOutError(error));
}
