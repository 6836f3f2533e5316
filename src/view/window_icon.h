#pragma once

#include <QImage>

// The program's icon: a glider on the board, 32 x 32 pixels in 16 colours.
QImage WindowIconImage();
