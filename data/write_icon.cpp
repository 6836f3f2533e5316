// SPDX-License-Identifier: GPL-3.0-or-later
// Build-time tool: writes the program's icon at one size as a PNG file, so that
// the desktop's icons come from the same design as the window's.
#include <cstdio>
#include <cstdlib>

#include <QImage>
#include <QString>

#include "view/window_icon.h"

int main(int argc, char** argv) {
    if (argc != 3) {
        std::fprintf(stderr, "usage: %s SIZE FILE.png\n", argv[0]);
        return 2;
    }
    const int size = std::atoi(argv[1]);
    if (size < 16 || size > 1024) {
        std::fprintf(stderr, "%s: size %s is not between 16 and 1024\n", argv[0], argv[1]);
        return 2;
    }
    const QImage icon = WindowIconImage(size);
    if (icon.width() != size || !icon.save(QString::fromLocal8Bit(argv[2]), "PNG")) {
        std::fprintf(stderr, "%s: cannot write %s\n", argv[0], argv[2]);
        return 1;
    }
    return 0;
}
