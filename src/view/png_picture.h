// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <string>

#include <QImage>

// `picture` enlarged `scale` times, each pixel becoming a scale x scale block.
QImage Enlarged(const QImage& picture, int scale);

// The bytes of a PNG file of `picture`.
std::string EncodePng(const QImage& picture);
