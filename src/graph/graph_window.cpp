// SPDX-License-Identifier: GPL-3.0-or-later
#include "graph/graph_window.h"

#include <QBuffer>
#include <QByteArray>
#include <QFile>
#include <QImage>

#include <cstdint>
#include <stdexcept>
#include <string>

#include "storage/atomic_file.h"
#include "storage/population_csv.h"
#include "platform/file_path.h"

namespace {

// The display's pace, at which a run redraws the graph.
constexpr std::chrono::nanoseconds kFrameInterval{1'000'000'000 / 60};

// Views the string's bytes as unsigned ones without copying them, so the string has to live until
// the write returns. The length comes from the string's size, so zero bytes inside a PNG do not
// cut it short.
void WriteBytes(const std::filesystem::path& path, const std::string& bytes) {
    WriteFileAtomically(path, std::span(reinterpret_cast<const std::uint8_t*>(bytes.data()), bytes.size()));
}

} // namespace

TGraphWindow::TGraphWindow(QWidget* owner, const TPopulationWatch& watch)
    : QMainWindow(owner, Qt::Window), PngDialog(this), CsvDialog(this), watch_(watch), menu_(menuBar()),
      chart_(new TPopulationChart(this)), showColumns_([this] { ShowColumns(); }) {
    setWindowTitle(QStringLiteral("生物数グラフ"));
    setCentralWidget(chart_->Widget());
    resize(640, 400);
    MenuFile = menu_.AddSubmenu(QStringLiteral("ファイル(&F)"));
    MenuSavePng = MenuFile->Add(QStringLiteral("PNG で保存(&P)..."));
    MenuSaveCsv = MenuFile->Add(QStringLiteral("CSV で保存(&C)..."));
    MenuSavePng->OnClick = [this](TMenuItem*) {
        if (PngDialog.Execute()) SavePng(ToPath(PngDialog.FileName));
    };
    MenuSaveCsv->OnClick = [this](TMenuItem*) {
        if (CsvDialog.Execute()) SaveCsv(ToPath(CsvDialog.FileName));
    };
    PngDialog.DefaultExt = QStringLiteral("png");
    PngDialog.Filter = QStringLiteral("PNG 画像(*.png)|*.png|すべてのファイル|*.*");
    CsvDialog.DefaultExt = QStringLiteral("csv");
    CsvDialog.Filter = QStringLiteral("CSV ファイル(*.csv)|*.csv|すべてのファイル|*.*");
    for (TSaveDialog* dialog : {&PngDialog, &CsvDialog}) dialog->Options = ofOverwritePrompt | ofHideReadOnly;
    // A new width wants new columns: now when no run feeds the generations,
    // else with the next generation shown.
    chart_->OnColumnsChanged = [this] {
        // A change of height alone leaves the width as it was, and the columns already thinned
        // still fit.
        if (chart_->Columns() == columnsAskedFor_) return;
        if (boardFree_) {
            Thin();
        } else {
            // Resetting the time to the clock's epoch makes the frame interval count as elapsed,
            // so the next generation shown is thinned at once.
            lastThinned_ = {};
        }
    };
}

TGraphWindow::~TGraphWindow() = default;

void TGraphWindow::Open(bool boardFree) {
    SetBoardFree(boardFree);
    show();
    raise();
    activateWindow();
    if (boardFree) {
        // Has to follow show(), because Thin does nothing while the window is hidden.
        Thin();
    } else {
        lastThinned_ = {}; // the next generation shown
    }
}

void TGraphWindow::SetBoardFree(bool boardFree) {
    boardFree_ = boardFree;
    // Saving the CSV walks the whole ring, which a run may be feeding; the PNG needs only the
    // chart and stays enabled.
    MenuSaveCsv->SetEnabled(boardFree);
}

void TGraphWindow::RunGenerationShown(const TBoardState&) {
    // The interval is 16,666,666 ns, so at 1000 generations a second about one in 17 is thinned
    // and the rest cost little more than a clock reading.
    if (isVisible() && TClock::now() - lastThinned_ >= kFrameInterval) Thin();
}

void TGraphWindow::Thin() {
    if (!isVisible()) return;
    lastThinned_ = TClock::now();
    // Kept before the cap below: a chart 5000 pixels wide gets 4096 columns, yet the resize check
    // still compares 5000 with 5000.
    columnsAskedFor_ = chart_->Columns();
    const auto columns =
        std::min<std::size_t>(static_cast<std::size_t>(columnsAskedFor_), TPopulationChart::kMostColumns);
    columnCount_ = watch_.Populations().Thin(std::span(columns_.data(), columns));
    // The count and columns are read when the call runs, so it shows the latest thinning even if
    // another came in between.
    showColumns_.Request();
}

void TGraphWindow::ShowColumns() { chart_->Show(Columns()); }

void TGraphWindow::SavePng(const std::filesystem::path& path) const {
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    // The picture is encoded in memory first, so a failure here throws before the target file is
    // touched.
    if (!chart_->Picture().save(&buffer, "PNG")) throw std::runtime_error("PNG 画像を作れませんでした。");
    WriteBytes(path, bytes.toStdString());
}

void TGraphWindow::SaveCsv(const std::filesystem::path& path) const {
    const TPopulationRing& ring = watch_.Populations();
    std::string text(kPopulationCsvHeader);
    text.reserve(ring.Size() * 16);
    std::int64_t generation = ring.FirstGeneration();
    for (const std::span<const std::int32_t> piece : ring.Pieces()) {
        AppendPopulationCsv(text, generation, piece);
        // Each piece carries on where the one before it ended: with a first generation of 100 and
        // pieces of 3 and 2, the second starts at 103.
        generation += static_cast<std::int64_t>(piece.size());
    }
    WriteBytes(path, text);
}
