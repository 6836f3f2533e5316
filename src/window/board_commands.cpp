// SPDX-License-Identifier: GPL-3.0-or-later
// What the main window's file and edit commands do, beyond a call of the
// document: the dialogs, the files and the clipboard.
#include <cstdint>

#include <QCursor>

#include "census/soup.h"
#include "engine/region_edits.h"
#include "platform/application.h"
#include "platform/clipboard.h"
#include "platform/file_path.h"
#include "storage/board_formats.h"
#include "storage/board_loading.h"
#include "storage/pattern_placement.h"
#include "storage/pattern_reader.h"
#include "storage/pattern_rle_writer.h"
#include "view/geometry.h"
#include "view/load_error_text.h"
#include "view/pattern_error_text.h"
#include "window/fill_dialog.h"
#include "window/main_window.h"
#include "window/pasted_rule.h"

namespace {

// A board file's layout has no room for the topology, as RLE has.
const QString kTorusNotSavedText = QStringLiteral("盤面ファイルには境界を保存できません。保存したファイルを読み込むと、"
                                                  "境界はトーラスではなく壁になります。");

// The live cells of a paste that fell off the walls.
QString LostPasteText(std::int32_t lost) {
    return QStringLiteral("パターンの生きたセルのうち %1 個は盤の外へはみ出したため、貼り付けられませんでした。")
        .arg(lost);
}

const QString kAboutText = QStringLiteral("ゾルテミア Version1.12\n\n"
                                          "生と死の規則を自分で決めるライフゲームのエディタ兼プレーヤー\n"
                                          "© 2026 ゾルテミア開発チーム");

} // namespace

void TForm1::SaveClicked() {
    if (!SaveDialog.Execute()) return;
    document.SaveTo(ToPath(SaveDialog.FileName));
    if (document.Topology() == TTopology::Torus) ShowMessage(kTorusNotSavedText);
}

void TForm1::LoadClicked() {
    if (OpenDialog.Execute()) OpenFile(ToPath(OpenDialog.FileName));
}

void TForm1::ExitClicked() {
    if (Application != nullptr) {
        Application->Terminate();
    } else {
        close();
    }
}

void TForm1::ClearClicked() {
    if (MessageDlg(QStringLiteral("現在のゲームを破棄しますか？"), TMsgDlgType::mtWarning, mbOK | mbCancel, 0) !=
        TModalResult::mrOk) {
        return;
    }
    document.Clear();
}

void TForm1::AboutClicked() { ShowMessage(kAboutText); }

void TForm1::CutClicked() {
    CopyToClipboard();
    document.ClearTarget();
}

void TForm1::Refused(TEditRefusal refusal) {
    switch (refusal) {
    case TEditRefusal::None:
        break;
    case TEditRefusal::CellWouldLeaveBoard:
        ShowMessage(QStringLiteral("生きたセルが盤の外へ出てしまうため、実行しませんでした。"));
        break;
    case TEditRefusal::BoxWouldLeaveBoard:
        ShowMessage(QStringLiteral("回転した範囲が盤の外へはみ出してしまうため、実行しませんでした。"));
        break;
    case TEditRefusal::NeedsSquare:
        ShowMessage(QStringLiteral("この対称で埋めるには、正方形の範囲を選択してください。"));
        break;
    }
}

// A soup is the board `zoltemia-cli soup` makes, under the window's rule.
void TForm1::FillClicked() {
    TFillDialog dialog(this, static_cast<std::uint64_t>(fillSeeds.R(1'000'000'000)));
    if (dialog.exec() != QDialog::Accepted || WorkerOwnsBoard()) return;
    const TFillChoice choice = dialog.Choice();
    if (choice.soup) {
        document.Replace(*MakeSoup(choice.root, choice.index, document.Board().rules));
    } else {
        Refused(document.Fill(choice.settings));
    }
}

// A pattern by its extension, onto a cleared board under its own rule and
// placed as zoltemia-cli places it; any other name is taken for a board file.
void TForm1::OpenFile(const std::filesystem::path& path) {
    if (WorkerOwnsBoard()) return;
    const TBoardFormat format = BoardFormatFromExtension(path).value_or(TBoardFormat::BoardFile);
    const auto loaded = LoadBoardFromPath(path, format, std::nullopt, loadBoard);
    if (!loaded) {
        ShowMessage(LoadErrorText(loaded.error(), format));
        return;
    }
    document.ReplaceFromFile(loadBoard, path, loaded->topology);
    if (loaded->positionIgnored) {
        ShowMessage(PositionIgnoredText()); // over the board, which shows where the pattern went
    }
}

void TForm1::CopyToClipboard() {
    const TBoardState* source = &document.Board();
    if (WorkerOwnsBoard()) {
        // The worker's board is its own until the hand-back: copy the
        // generation on screen, under the run's rules.
        view->ShownBoard(copyBoard);
        copyBoard.rules = autoRun->ShownRules();
        source = &copyBoard;
    } else if (const std::optional<TCellRect>& selection = document.Selection()) {
        copyBoard = document.Board();
        ClearOutside(copyBoard, *selection);
        source = &copyBoard;
    }
    SetClipboardText(QString::fromStdString(WriteRlePattern(*source, document.Topology())));
}

// The clipboard's pattern, combined by the paste mode, with the top-left of
// its box on the cell under the pointer, or centred when the pointer is not
// over the board. The board's generation stays; a pattern's other rule or
// topology is taken only if the user says so. What falls off the walls is said.
void TForm1::PasteFromClipboard() {
    const std::string text = ClipboardText().toStdString();
    const auto pattern = ReadPattern(text);
    if (!pattern) {
        ShowMessage(PatternErrorText(pattern.error(), DetectPatternFormat(text)));
        return;
    }
    if (pattern->cells.none()) {
        ShowMessage(EmptyPatternText());
        return;
    }
    const TPastedRule pasted = AskPastedRule(*pattern, document.Board().rules, document.Topology());
    if (!pasted.paste || WorkerOwnsBoard()) return;
    const QPoint pointer = screen->mapFromGlobal(QCursor::pos());
    const std::int32_t column = PixelToCell(pointer.x());
    const std::int32_t row = PixelToCell(pointer.y());
    TPlacement at{column, row};
    if (!IsOnBoard(column, row)) {
        TPattern centred = *pattern;
        centred.position.reset();
        at = PatternPlacement(centred);
    }
    const std::int32_t lost = document.Paste(*pattern, at.left, at.top, pasteMode, pasted.rules, pasted.topology);
    if (lost > 0) ShowMessage(LostPasteText(lost)); // over the board, which shows what came
}
