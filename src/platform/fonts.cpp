// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/fonts.h"

#include <QStringList>

namespace {

const QString kSystemFamily = QStringLiteral("ＭＳ Ｐゴシック");

void RegisterSubstitutes() {
    static const bool registered = [] {
        QFont::insertSubstitutions(kSystemFamily, {QStringLiteral("IPAPGothic"), QStringLiteral("IPA Pゴシック"),
                                                   QStringLiteral("VL PGothic"), QStringLiteral("Noto Sans CJK JP")});
        return true;
    }();
    (void)registered;
}

} // namespace

QFont SystemFont(int pixelHeight) {
    RegisterSubstitutes();
    QFont font(kSystemFamily);
    font.setPixelSize(pixelHeight);
    font.setWeight(QFont::Normal);
    font.setStyleHint(QFont::SansSerif);
    return font;
}
