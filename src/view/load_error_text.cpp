// SPDX-License-Identifier: GPL-3.0-or-later
#include "view/load_error_text.h"

#include "view/pattern_error_text.h"

QString LoadErrorText(const TLoadError& error, TBoardFormat format) {
    const auto pattern = BoardFormatRow(format).pattern;
    if (!pattern) {
        return QStringLiteral("このファイルは設定ファイルではありません。");
    }
    switch (error.code) {
    case TLoadErrorCode::NotRegularFile:
        return QStringLiteral("通常のファイルではないので読み込めません。");
    case TLoadErrorCode::Unreadable:
    case TLoadErrorCode::WrongSize: // only board files have a size of their own
        return QStringLiteral("ファイルを読み込めません。");
    case TLoadErrorCode::TooLarge:
        return QStringLiteral("ファイルが大きすぎます。パターンのファイルは %1 MiB までです。")
            .arg(kMaxBoardInputBytes / (1024 * 1024));
    case TLoadErrorCode::BadPattern:
        return PatternErrorText(error.pattern, *pattern);
    }
    return QStringLiteral("ファイルを読み込めません。");
}

QString PositionIgnoredText() {
    return QStringLiteral("パターンの位置 (#CXRLE Pos) が盤面に収まらないので、中央に置きました。");
}
