// SPDX-License-Identifier: GPL-3.0-or-later
#include "view/file_filters.h"

#include <QStringList>

#include "storage/board_formats.h"

namespace {

// Every extension of the rows that are patterns (or are not): "*.rle" for the
// label, "*.rle;*.RLE" for the filter, since the dialog tells case apart.
struct TPatterns {
    QStringList shown;
    QStringList matched;
};

TPatterns PatternsOf(bool patterns) {
    TPatterns out;
    for (const TBoardFormatRow& row : BoardFormats()) {
        if (row.pattern.has_value() != patterns) continue;
        for (const std::string& extension : row.extensions) {
            const QString lower = QStringLiteral("*.") + QString::fromStdString(extension);
            out.shown << lower;
            out.matched << lower << lower.toUpper();
        }
    }
    return out;
}

QString Entry(const QString& label, const QStringList& matched) {
    return label + QLatin1Char('|') + matched.join(QLatin1Char(';'));
}

} // namespace

QString OpenDialogFilter() {
    const TPatterns boards = PatternsOf(false);
    const TPatterns patterns = PatternsOf(true);
    const QStringList shownAll = boards.shown + patterns.shown;
    const QStringList matchedAll = boards.matched + patterns.matched;
    return QStringList{
        Entry(QStringLiteral("読み込めるすべての形式 (%1)").arg(shownAll.join(QLatin1Char(';'))), matchedAll),
        Entry(QStringLiteral("状況データ"), boards.matched),
        Entry(QStringLiteral("パターン (%1)").arg(patterns.shown.join(QLatin1Char(';'))), patterns.matched),
        Entry(QStringLiteral("すべてのファイル"), {QStringLiteral("*.*")}),
    }
        .join(QLatin1Char('|'));
}
