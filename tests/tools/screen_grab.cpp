// SPDX-License-Identifier: GPL-3.0-or-later
// Saves the X screen, or a part of it, as a picture file in the format its
// name ends in (PNG, or PPM for a script to read the bytes of):
//   screen_grab OUTPUT.png [LEFT TOP WIDTH HEIGHT]
#include <QGuiApplication>
#include <QPixmap>
#include <QScreen>

int main(int argc, char** argv) {
    QGuiApplication application(argc, argv);
    if (argc < 2) {
        return 2;
    }
    QScreen* screen = QGuiApplication::primaryScreen();
    if (screen == nullptr) {
        return 3;
    }
    int left = 0;
    int top = 0;
    int width = -1;
    int height = -1;
    if (argc >= 6) {
        left = QString::fromLocal8Bit(argv[2]).toInt();
        top = QString::fromLocal8Bit(argv[3]).toInt();
        width = QString::fromLocal8Bit(argv[4]).toInt();
        height = QString::fromLocal8Bit(argv[5]).toInt();
    }
    return screen->grabWindow(0, left, top, width, height).save(QString::fromLocal8Bit(argv[1])) ? 0 : 1;
}
