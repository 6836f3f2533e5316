// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <functional>

// Runs an event handler the way the message loop does: an exception that leaves
// the handler is shown in the standard error box and the program goes on.
void DispatchEvent(const std::function<void()>& handler);
