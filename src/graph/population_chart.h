// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <array>
#include <functional>
#include <span>

#include <QImage>
#include <QPointF>
#include <QWidget>

#include "document/population_ring.h"

// The population graph: one line through the extremes of each pixel column,
// generations across and the population up, both axes labelled. Painted with
// QPainter: Qt Charts took over 2 ms a frame to take new points, which cost
// a run at the fastest pace two thirds of its generations.
class TPopulationChart final : public QWidget {
public:
    static constexpr std::size_t kMostColumns = 4096;

    explicit TPopulationChart(QWidget* parent);

    // The chart's widget.
    QWidget* Widget() { return this; }
    const QWidget* Widget() const { return this; }
    // How many pixel columns the plot area is wide.
    int Columns() const;
    // Draws these columns, oldest first, at the next paint; the axes span
    // them. They must stay as they are until the next call.
    void Show(std::span<const TPopulationColumn> columns);
    // The chart as it is on screen.
    QImage Picture() const;

    // The plot area has changed its width: Columns() may differ now.
    std::function<void()> OnColumnsChanged;

protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    QRect PlotArea() const;

    std::span<const TPopulationColumn> columns_;
    // Two points a column, made once: a paint allocates none of its own.
    std::array<QPointF, 2 * kMostColumns> points_{};
};
