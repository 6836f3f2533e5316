// SPDX-License-Identifier: GPL-3.0-or-later
#include "Unit1.h"

int main(int argc, char** argv) { return ProgramEntry(argc, argv); }
