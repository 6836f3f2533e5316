// SPDX-License-Identifier: GPL-3.0-or-later
#include "view/pattern_error_text.h"

#include <string>

#include "storage/pattern_builder.h"

namespace {

const QString kUseBsNotation = QStringLiteral("B3/S23 のような B/S 記法で書いてください。");
const QString kOnlyThreeOutcomes = QStringLiteral("盤面の規則は、どの数についても生・維持・死のどれかです。");

QString Number(std::int64_t value) { return QString::number(value); }

// A pattern's side as the file asks for it; the reader counts no further than its limit.
QString PatternSize(std::int64_t side) {
    return side >= TPatternBuilder::kLimit ? Number(side) + QStringLiteral(" 以上") : Number(side);
}

QString Text(const std::string& text) { return QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size())); }

// Text from a file as it can be shown: bytes that show as nothing, or are no
// UTF-8, as \xNN.
QString Shown(const std::string& text) {
    const QString decoded = Text(text);
    QString shown;
    if (!decoded.contains(QChar::ReplacementCharacter)) {
        for (const QChar c : decoded) {
            shown += c.isPrint() ? QString(c) : QStringLiteral("\\x%1").arg(c.unicode(), 2, 16, QLatin1Char('0'));
        }
    } else {
        for (const char byte : text) {
            const auto value = static_cast<unsigned char>(byte);
            shown += value >= 0x20 && value < 0x7F ? QString(QLatin1Char(byte))
                                                   : QStringLiteral("\\x%1").arg(value, 2, 16, QLatin1Char('0'));
        }
    }
    return shown;
}

// A rule in a sentence: one too long for a line cut short, so that the reason
// after it stays in sight.
QString ShownRule(const std::string& rule) {
    constexpr qsizetype kLongest = 40;
    const QString shown = Shown(rule);
    if (shown.size() <= kLongest) return shown;
    qsizetype kept = kLongest - 1;
    if (shown[kept - 1].isHighSurrogate()) --kept; // not half a character
    return shown.left(kept) + QStringLiteral("…");
}

QString Quoted(const std::string& text) { return QStringLiteral("「") + Shown(text) + QStringLiteral("」"); }

QString ForeignTopologyName(const std::string& detail) {
    switch (ForeignTopologyOf(detail)) {
    case TForeignTopology::PlaneOfOtherSize:
        return QStringLiteral("大きさの違う端のある平面");
    case TForeignTopology::TorusOfOtherSize:
        return QStringLiteral("大きさの違うトーラス");
    case TForeignTopology::ShiftedTorus:
        return QStringLiteral("ずれのあるトーラス");
    case TForeignTopology::KleinBottle:
        return QStringLiteral("クラインの壺");
    case TForeignTopology::CrossSurface:
        return QStringLiteral("交差帽");
    case TForeignTopology::Sphere:
        return QStringLiteral("球面");
    case TForeignTopology::Unknown:
        break;
    }
    return QStringLiteral("知られていない形");
}

QString NeighbourhoodName(const std::string& letter) {
    if (letter == "h" || letter == "H") {
        return QStringLiteral("六角形の近傍");
    }
    if (letter == "v" || letter == "V") {
        return QStringLiteral("フォン・ノイマン近傍");
    }
    return QStringLiteral("広い範囲の近傍");
}

QString LinePrefix(const TPatternError& error) {
    if (error.line <= 0) {
        return {};
    }
    QString prefix = Number(error.line) + QStringLiteral(" 行目");
    if (error.column > 0) {
        prefix += QStringLiteral(" ") + Number(error.column) + QStringLiteral(" 文字目");
    }
    return prefix + QStringLiteral(": ");
}

// What the rows of a pattern in `format` are written with.
QString CellsHint(TPatternFormat format) {
    switch (format) {
    case TPatternFormat::Rle:
        return QStringLiteral("RLE は b、o、$ とその数で書き、「!」で終わります。");
    case TPatternFormat::Plaintext:
        return QStringLiteral("プレーンテキストの行は、死んだセルを「.」、生きたセルを「O」か「*」で書きます。");
    }
    return {}; // not reached: the switch names every format
}

} // namespace

QString RuleErrorText(const TRuleError& error) {
    // A name refused for its notation shows the notation: "規則 Seeds (B2/S) は…".
    const QString notation = error.code == TRuleErrorCode::BirthWithoutSurvival && !error.detail.empty()
                                 ? QStringLiteral(" (") + Text(error.detail) + QStringLiteral(")")
                                 : QString();
    const QString refused =
        QStringLiteral("規則 ") + ShownRule(error.rule) + notation + QStringLiteral(" は使えません: ");
    switch (error.code) {
    case TRuleErrorCode::Empty:
        return QStringLiteral("規則が空です。") + kUseBsNotation;
    case TRuleErrorCode::UnknownName:
        return refused + QStringLiteral("その名前の規則は知りません。") + kUseBsNotation;
    case TRuleErrorCode::Syntax:
        if (error.detail.empty()) {
            return refused + QStringLiteral("途中で終わっています。") + kUseBsNotation;
        }
        return refused + Number(error.position + 1) + QStringLiteral(" 文字目の ") + Quoted(error.detail) +
               QStringLiteral(" が読めません。") + kUseBsNotation;
    case TRuleErrorCode::CountOutOfRange:
        return refused + Number(error.count) +
               QStringLiteral(" は周辺の生物数ではありません。数は 0 から 8 までです。");
    case TRuleErrorCode::BirthWithoutSurvival:
        return refused + Number(error.count) + QStringLiteral(" で誕生しますが ") + Number(error.count) +
               QStringLiteral(" で生存しません。");
    case TRuleErrorCode::NonTotalistic:
        return refused + QStringLiteral("非トータリスティックな規則 (文字 ") + Quoted(error.detail) +
               QStringLiteral(") は周辺の生物の数だけでなく位置も見ます。") + kOnlyThreeOutcomes;
    case TRuleErrorCode::Generations:
        return refused +
               QStringLiteral("Generations の規則のセルには 3 つ以上の状態があります。盤面のセルは生か死だけです。");
    case TRuleErrorCode::Neighbourhood:
        return refused + NeighbourhoodName(error.detail) +
               QStringLiteral("は表せません。盤面は周りの 8 つのセルを数えます。");
    case TRuleErrorCode::Topology:
        return refused + QStringLiteral("盤面の形 ") + Quoted(error.detail) + QStringLiteral(" (") +
               ForeignTopologyName(error.detail) +
               QStringLiteral(
                   ") は表せません。盤面は 96 × 96 の端のある平面 (:P96,96) か 96 × 96 のトーラス (:T96,96) です。");
    case TRuleErrorCode::NumberOutOfRange:
        return refused +
               QStringLiteral("規則番号は 0 から 19682 までです。9 桁の数字は 221022222 のような規則コードです。");
    case TRuleErrorCode::CodeOutOfRange:
        return refused + Number(error.count + 1) + QStringLiteral(" 桁目 (周辺の生物数 ") + Number(error.count) +
               QStringLiteral(") が ") + QString::fromStdString(error.detail) +
               QStringLiteral(" です。9 つの規則コードは 0 (生)、1 (維持)、2 (死) のどれかです。");
    }
    return refused + QStringLiteral("盤面の規則では表せません。");
}

QString PatternErrorText(const TPatternError& error, TPatternFormat format) {
    const QString at = LinePrefix(error);
    switch (error.code) {
    case TPatternErrorCode::NoPattern:
        return QStringLiteral("パターンがありません。ヘッダも行もセルも見つかりません。");
    case TPatternErrorCode::BadHeader:
        return at + QStringLiteral("ヘッダ ") + Quoted(error.text) +
               QStringLiteral(" が \"x = 幅, y = 高さ, rule = 規則\" の形になっていません。");
    case TPatternErrorCode::UnexpectedCharacter:
        return at + QStringLiteral("思いがけない文字 ") + Quoted(error.text) + QStringLiteral(" があります。") +
               CellsHint(format);
    case TPatternErrorCode::MultiState:
        return at + Quoted(error.text) + QStringLiteral(" は多状態のパターンの状態 ") + Number(error.state) +
               QStringLiteral(" のセルです。盤面のセルは死 (b か .) と生 (o か A) だけです。");
    case TPatternErrorCode::BadExtendedLine:
        return at + QStringLiteral("#CXRLE の項目 ") + Quoted(error.text) +
               QStringLiteral(" が Pos=X,Y か Gen=G の形になっていません。");
    case TPatternErrorCode::GenerationOutOfRange:
        return at + QStringLiteral("世代 ") + Shown(error.text) +
               QStringLiteral(" は世代の数の範囲 (-2147483648 から 2147483647) を超えています。");
    case TPatternErrorCode::TooLarge:
        return QStringLiteral("パターンが大きすぎます (") + PatternSize(error.width) + QStringLiteral(" × ") +
               PatternSize(error.height) + QStringLiteral(")。盤面は 96 × 96 です。");
    case TPatternErrorCode::BadRule:
        return at + RuleErrorText(error.rule);
    }
    return at + QStringLiteral("パターンではありません。");
}

QString EmptyPatternText() { return QStringLiteral("パターンに生きたセルがありません。"); }
