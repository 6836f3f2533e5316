// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <cstdlib>

// A broken promise is a crash, which libFuzzer reports with its input.
inline void Expect(bool condition) {
    if (!condition) std::abort();
}
