// SPDX-License-Identifier: GPL-3.0-or-later
#include "cli/gif_animation.h"

#include <algorithm>
#include <array>
#include <stdexcept>
#include <vector>

#include <gif_lib.h>

namespace {

// The picture's colours as palette entries; GIF palettes come in powers of two.
constexpr std::array<GifColorType, 4> kPalette = {{{255, 255, 255}, {0, 0, 255}, {0, 255, 255}, {0, 0, 0}}};

GifPixelType PaletteIndex(QRgb rgb) {
    for (std::size_t i = 0; i < kPalette.size(); ++i) {
        if (qRed(rgb) == kPalette[i].Red && qGreen(rgb) == kPalette[i].Green && qBlue(rgb) == kPalette[i].Blue) {
            return static_cast<GifPixelType>(i);
        }
    }
    return 3;
}

[[noreturn]] void Fail(int error) {
    const char* text = GifErrorString(error);
    throw std::runtime_error(std::string("cannot encode the GIF animation: ") +
                             (text != nullptr ? text : "giflib error"));
}

// Rows and columns where two pictures of the same size differ; empty when equal.
QRect ChangedRect(const QImage& before, const QImage& after) {
    int left = after.width();
    int right = -1;
    int top = after.height();
    int bottom = -1;
    for (int y = 0; y < after.height(); ++y) {
        const auto* a = reinterpret_cast<const QRgb*>(before.constScanLine(y));
        const auto* b = reinterpret_cast<const QRgb*>(after.constScanLine(y));
        for (int x = 0; x < after.width(); ++x) {
            if (a[x] != b[x]) {
                left = std::min(left, x);
                right = std::max(right, x);
                top = std::min(top, y);
                bottom = y;
            }
        }
    }
    return right < 0 ? QRect() : QRect(QPoint(left, top), QPoint(right, bottom));
}

} // namespace

TGifAnimation::TGifAnimation(int width, int height, int scale, int delayCentiseconds)
    : scale_(scale), delay_(delayCentiseconds) {
    int error = 0;
    gif_ = EGifOpen(this, &TGifAnimation::Collect, &error);
    if (gif_ == nullptr) Fail(error);
    EGifSetGifVersion(gif_, true);
    ColorMapObject* palette = GifMakeMapObject(static_cast<int>(kPalette.size()), kPalette.data());
    if (palette == nullptr) Fail(E_GIF_ERR_NOT_ENOUGH_MEM);
    const int result = EGifPutScreenDesc(gif_, width * scale, height * scale, 2, 0, palette);
    GifFreeMapObject(palette);
    Check(result);

    // Loop for ever: the NETSCAPE2.0 application block with a count of 0.
    static constexpr unsigned char kLoopForever[] = {1, 0, 0};
    Check(EGifPutExtensionLeader(gif_, APPLICATION_EXT_FUNC_CODE));
    Check(EGifPutExtensionBlock(gif_, 11, "NETSCAPE2.0"));
    Check(EGifPutExtensionBlock(gif_, sizeof kLoopForever, kLoopForever));
    Check(EGifPutExtensionTrailer(gif_));
}

TGifAnimation::~TGifAnimation() {
    if (gif_ != nullptr) {
        int ignored = 0;
        EGifCloseFile(gif_, &ignored);
    }
}

void TGifAnimation::AddFrame(const QImage& picture) {
    QRect changed = previous_.isNull() ? picture.rect() : ChangedRect(previous_, picture);
    // A frame that changes nothing still takes its time on screen.
    if (changed.isEmpty()) changed = QRect(0, 0, 1, 1);

    GraphicsControlBlock control{DISPOSE_DO_NOT, false, delay_, NO_TRANSPARENT_COLOR};
    GifByteType extension[4];
    EGifGCBToExtension(&control, extension);
    Check(EGifPutExtension(gif_, GRAPHICS_EXT_FUNC_CODE, sizeof extension, extension));
    PutRect(picture, changed.left(), changed.top(), changed.width(), changed.height());
    previous_ = picture.copy();
}

void TGifAnimation::PutRect(const QImage& picture, int left, int top, int width, int height) {
    Check(EGifPutImageDesc(gif_, left * scale_, top * scale_, width * scale_, height * scale_, false, nullptr));
    std::vector<GifPixelType> line(static_cast<std::size_t>(width * scale_));
    for (int y = top; y < top + height; ++y) {
        const auto* pixels = reinterpret_cast<const QRgb*>(picture.constScanLine(y));
        for (int x = 0; x < width; ++x) {
            std::fill_n(line.begin() + x * scale_, scale_, PaletteIndex(pixels[left + x]));
        }
        for (int repeat = 0; repeat < scale_; ++repeat) {
            Check(EGifPutLine(gif_, line.data(), static_cast<int>(line.size())));
        }
    }
}

std::string TGifAnimation::Finish() {
    int error = 0;
    GifFileType* gif = gif_;
    gif_ = nullptr;
    if (EGifCloseFile(gif, &error) != GIF_OK) Fail(error);
    return std::move(bytes_);
}

int TGifAnimation::Collect(GifFileType* gif, const unsigned char* bytes, int length) {
    auto* self = static_cast<TGifAnimation*>(gif->UserData);
    self->bytes_.append(reinterpret_cast<const char*>(bytes), static_cast<std::size_t>(length));
    return length;
}

void TGifAnimation::Check(int result) const {
    if (result != GIF_OK) Fail(gif_ != nullptr ? gif_->Error : E_GIF_ERR_WRITE_FAILED);
}
