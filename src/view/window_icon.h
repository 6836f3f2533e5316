// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QImage>

// The program's icon: a glider on the board, in 16 colours. The window shows it
// at 32 x 32 pixels; the desktop's icon sizes are drawn from the same design.
QImage WindowIconImage(int size = 32);
