// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// How many times this test program has called operator new so far. Kept in a
// file of its own so that no caller sees the replaced operators inlined.
long Allocations();
