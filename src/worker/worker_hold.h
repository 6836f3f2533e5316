// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "platform/thread.h"

// Holds a worker at its next waiting point for as long as it lives.
class TWorkerHold {
public:
    explicit TWorkerHold(TThread& thread) : thread_(thread) { thread_.Hold(); }
    ~TWorkerHold() { thread_.Release(); }
    TWorkerHold(const TWorkerHold&) = delete;
    TWorkerHold& operator=(const TWorkerHold&) = delete;

private:
    TThread& thread_;
};
