// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/file_path.h"

#include <QFile>

std::filesystem::path ToPath(const QString& fileName) {
#ifdef _WIN32
    return std::filesystem::path(fileName.toStdWString());
#else
    return std::filesystem::path(QFile::encodeName(fileName).toStdString());
#endif
}
