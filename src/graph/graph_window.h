// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <array>
#include <chrono>
#include <memory>

#include <QMainWindow>

#include "document/board_listener.h"
#include "document/population_ring.h"
#include "document/population_watch.h"
#include "platform/dialogs.h"
#include "platform/main_thread_call.h"
#include "platform/menus.h"
#include "graph/population_chart.h"

// The window "生物数グラフ": the population of the main window's board over
// the generations since it was last replaced, live during a run, saved as a
// PNG picture or as CSV numbers from its own menu.
//
// It follows the document as a listener and reads the watch's generations only
// from inside a listener call, where the worker does not feed them. During a
// run it thins them at most once per display frame, into columns allocated
// beforehand, and leaves the chart to a call of its own right after.
class TGraphWindow final : public QMainWindow, public TBoardListener {
public:
    // Owned by `owner`, which must outlive it and keep `watch` listening
    // before it.
    TGraphWindow(QWidget* owner, const TPopulationWatch& watch);
    ~TGraphWindow() override;

    // Shows the window, or brings it to the front. `boardFree`: no run holds
    // the board, so the generations may be read now; otherwise the next
    // generation shown brings the graph up to date.
    void Open(bool boardFree);
    // The CSV needs every generation kept: only while no run feeds them.
    void SetBoardFree(bool boardFree);

    TMenuItem* MenuFile;
    TMenuItem* MenuSavePng;
    TMenuItem* MenuSaveCsv;
    TSaveDialog PngDialog;
    TSaveDialog CsvDialog;

    const TPopulationChart& Chart() const { return *chart_; }
    // What the chart shows, thinned; for tests.
    std::span<const TPopulationColumn> Columns() const { return {columns_.data(), columnCount_}; }

    void CellEdited(std::int32_t, std::int32_t) override { Thin(); }
    void CellsEdited() override { Thin(); }
    void GenerationStepped() override { Thin(); }
    void BoardReplaced() override { Thin(); }
    // Allocates nothing: at the fastest pace it comes every generation.
    void RunGenerationShown(const TBoardState&) override;

    // Writes the chart as shown, or every generation kept; throws EInOutError.
    void SavePng(const std::filesystem::path& path) const;
    void SaveCsv(const std::filesystem::path& path) const;

private:
    using TClock = std::chrono::steady_clock;

    void Thin();
    void ShowColumns();

    const TPopulationWatch& watch_;
    TMainMenu menu_;
    TPopulationChart* chart_; // owned by this window
    std::array<TPopulationColumn, TPopulationChart::kMostColumns> columns_{};
    std::size_t columnCount_ = 0;
    int columnsAskedFor_ = 0; // the chart's width when last thinned
    bool boardFree_ = true;
    TClock::time_point lastThinned_{};
    TMainThreadCall showColumns_;
};
