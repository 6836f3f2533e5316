// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QString>

// The open dialog's filters, from the table of board formats, in the dialog's
// "name|patterns|…" form: first every format the window opens, then board
// files, then patterns, then every file.
QString OpenDialogFilter();
