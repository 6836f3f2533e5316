// SPDX-License-Identifier: GPL-3.0-or-later
#include "view/png_picture.h"

#include <stdexcept>

#include <QBuffer>
#include <QByteArray>
#include <QImageWriter>

QImage Enlarged(const QImage& picture, int scale) {
    if (scale == 1) return picture;
    return picture.scaled(picture.width() * scale, picture.height() * scale, Qt::IgnoreAspectRatio,
                          Qt::FastTransformation);
}

std::string EncodePng(const QImage& picture) {
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    QImageWriter writer(&buffer, "png");
    if (!writer.write(picture)) {
        throw std::runtime_error("cannot encode the PNG picture: " + writer.errorString().toStdString());
    }
    return std::string(bytes.constData(), static_cast<std::size_t>(bytes.size()));
}
