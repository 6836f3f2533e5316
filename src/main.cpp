// SPDX-License-Identifier: GPL-3.0-or-later
#include "window/program_entry.h"

// Passes the arguments on and returns ProgramEntry's result as exit status.
int main(int argc, char** argv) { return ProgramEntry(argc, argv); }
