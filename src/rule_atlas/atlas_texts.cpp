// SPDX-License-Identifier: GPL-3.0-or-later
#include "rule_atlas/atlas_texts.h"

#include <QStringList>

#include "engine/rule_notation.h"

namespace {

QString FileName(const std::filesystem::path& path) { return QString::fromStdString(path.string()); }

} // namespace

QString AtlasFateText(TAtlasFate fate) {
    switch (fate) {
    case TAtlasFate::Dies:
        return QStringLiteral("全滅");
    case TAtlasFate::Still:
        return QStringLiteral("静止");
    case TAtlasFate::Oscillates:
        return QStringLiteral("周期");
    case TAtlasFate::None:
        break;
    }
    return QStringLiteral("未決");
}

TAtlasLegendTexts AtlasLegendTexts(std::int64_t maxGenerations) {
    TAtlasLegendTexts texts;
    texts.count = QStringLiteral("生物数 %1");
    for (std::size_t fate = 0; fate < kAtlasFates; ++fate)
        texts.fates[fate] = AtlasFateText(static_cast<TAtlasFate>(fate));
    if (maxGenerations > 0) texts.fates.back() += QStringLiteral(" (%1 世代まで繰り返しなし)").arg(maxGenerations);
    texts.notInAtlas = QStringLiteral("一覧にない規則");
    return texts;
}

QString AtlasWorldText(TTopology topology) {
    return topology == TTopology::Torus ? QStringLiteral("トーラスの盤面の一覧。") : QString();
}

QString AtlasCodesText() {
    return QStringLiteral("色: スープの最も多い結末、濃淡: 見本の生きたセル。軸の文字は各生物数のコード "
                          "(B 生、K 維持、D 死): 横は生物数 0〜4、縦は 5〜8。");
}

QString AtlasRuleText(std::int32_t number, const TAtlasRule* rule, bool objectsCounted) {
    const TRuleTable rules = RuleOfNumber(number);
    QString text = QStringLiteral("規則 %1  %2  %3\n")
                       .arg(number)
                       .arg(QString::fromStdString(FormatRule(rules)), QString::fromStdString(RuleCodeDigits(rules)));
    if (rule == nullptr) return text + QStringLiteral("この規則は一覧にありません");
    QStringList fates;
    for (std::size_t fate = 0; fate < kAtlasFates; ++fate)
        fates << AtlasFateText(static_cast<TAtlasFate>(fate)) + QStringLiteral(" ") +
                     QString::number(rule->fates[fate]);
    text += QStringLiteral("スープ %1: ").arg(rule->soups) + fates.join(QStringLiteral(", "));
    if (!rule->periods.empty()) {
        QStringList periods;
        for (const auto& [period, soups] : rule->periods) periods << QStringLiteral("%1 (%2)").arg(period).arg(soups);
        text += QStringLiteral("\n周期: ") + periods.join(QStringLiteral(", "));
    }
    text += QStringLiteral("\n遷移の中央値 ") +
            (rule->medianTransient ? QString::number(*rule->medianTransient) : QStringLiteral("なし")) +
            QStringLiteral("、平均生物数 ") + QString::number(rule->meanPopulation, 'f', 1);
    if (!objectsCounted) return text;
    QStringList objects;
    for (const TAtlasObject& object : MostCommonObjects(*rule, kMostShownObjects)) {
        objects << QString::fromStdString(object.name) + (object.heldByWall ? QStringLiteral(" (壁依存)") : QString()) +
                       QStringLiteral(" ×") + QString::number(object.count);
    }
    return text + QStringLiteral("\n物体: ") +
           (objects.isEmpty() ? QStringLiteral("なし") : objects.join(QStringLiteral(", ")));
}

QString AtlasNoObjectsText() {
    return QStringLiteral("この規則一覧は物体を数える前に作られました。"
                          "zoltemia-cli merge で作り直すと物体が数えられます。");
}

QString AtlasErrorText(const TAtlasError& error) {
    const QString name = FileName(error.path);
    switch (error.code) {
    case TAtlasErrorCode::Missing:
        return QStringLiteral("規則一覧のファイルが見つかりません。\n") + name;
    case TAtlasErrorCode::Unreadable:
        return QStringLiteral("規則一覧を読み込めません。\n") + name;
    case TAtlasErrorCode::NotAnAtlas:
        return QStringLiteral("このファイルは規則一覧ではありません。\n") + name;
    case TAtlasErrorCode::WrongVersion:
        return QStringLiteral("この規則一覧の版 (%1) はこのプログラムでは読めません。\n")
                   .arg(QString::fromStdString(error.detail)) +
               name;
    case TAtlasErrorCode::BadRow:
        break;
    }
    return QStringLiteral("規則一覧が壊れています (規則 %1)。\n").arg(error.rule) + name;
}
