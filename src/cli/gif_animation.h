// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <string>

#include <QImage>

struct GifFileType;

// An animated GIF built frame by frame in memory through giflib. Each frame
// after the first holds only the rectangle that changed and leaves the rest
// of the previous frame in place, so still parts of the board cost nothing.
// The animation loops for ever.
class TGifAnimation {
public:
    // Frames of `width` x `height` pictures, enlarged `scale` times, each shown
    // for `delayCentiseconds`.
    TGifAnimation(int width, int height, int scale, int delayCentiseconds);
    TGifAnimation(const TGifAnimation&) = delete;
    TGifAnimation& operator=(const TGifAnimation&) = delete;
    ~TGifAnimation();

    // `picture` holds only the board's three colours: white, blue and aqua.
    void AddFrame(const QImage& picture);
    // The whole file; no frame may be added afterwards.
    std::string Finish();

private:
    static int Collect(GifFileType* gif, const unsigned char* bytes, int length);
    void Check(int result) const;
    void PutRect(const QImage& picture, int left, int top, int width, int height);

    GifFileType* gif_ = nullptr;
    std::string bytes_;
    QImage previous_;
    int scale_;
    int delay_;
};
