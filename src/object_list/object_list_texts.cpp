// SPDX-License-Identifier: GPL-3.0-or-later
#include "object_list/object_list_texts.h"

#include "view/status_text.h"

// Builds the object list's Japanese texts from the values passed in, keeping no state. Headers and
// row cells share one order of five columns, and the form picks alignment and tips by column
// number, so a change of order has to be made in all three places.
QStringList ObjectListHeaders() {
    return {QStringLiteral("名前"), QStringLiteral("個数"), QStringLiteral("周期"), QStringLiteral("生物数"),
            QStringLiteral("壁")};
}

QStringList ObjectKindCells(const TObjectKind& kind) {
    QString population = QString::number(kind.minPopulation);
    // A least of 5 and a most of 6 give "5〜6"; equal ones give the single number.
    if (kind.maxPopulation != kind.minPopulation)
        population += QStringLiteral("〜") + QString::number(kind.maxPopulation);
    return {QString::fromStdString(kind.name), QString::number(kind.count), QString::number(kind.period), population,
            kind.heldByWall ? WallMarkText() : QString()};
}

QString ObjectListStatus(const TFate& fate, std::size_t objects) {
    switch (fate.kind) {
    case TFateKind::None:
        // Leaves the switch for the waiting message at the end.
        break;
    case TFateKind::Dies:
        return QStringLiteral("全滅: 物体はありません");
    case TFateKind::Still:
    case TFateKind::Oscillates:
        return FateText(fate) + QStringLiteral(": 物体 %1 個").arg(objects);
    }
    return QStringLiteral("盤面が周期に入ると物体を一覧します");
}

QString ObjectListRunningStatus() { return QStringLiteral("自動更新中は一覧しません"); }

QString ObjectListTorusStatus() { return QStringLiteral("トーラスでは物体を分けません"); }

QString WallMarkText() { return QStringLiteral("壁依存"); }

QString WallMarkTip() { return QStringLiteral("盤の外の死んだセルに支えられて形を保っています"); }
