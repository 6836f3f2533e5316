// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// The program: initialise, title, main window, message loop.
int ProgramEntry(int argc, char** argv);
