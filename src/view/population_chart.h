// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <functional>
#include <span>

#include <QImage>
#include <QList>
#include <QPointF>

#include "document/population_ring.h"

class QWidget;
class QChart;
class QChartView;
class QLineSeries;
class QValueAxis;

// The population graph, drawn by Qt Charts: one line through the extremes of
// each column, generations across and the population up, both axes labelled.
class TPopulationChart {
public:
    explicit TPopulationChart(QWidget* parent);
    TPopulationChart(const TPopulationChart&) = delete;
    TPopulationChart& operator=(const TPopulationChart&) = delete;

    // The chart's widget, owned by the parent given.
    QWidget* Widget() const;
    // How many columns the plot area is wide, in pixels.
    int Columns() const;
    // Draws the columns, oldest first; the axes span them.
    void Show(std::span<const TPopulationColumn> columns);
    // The chart as it is on screen.
    QImage Picture() const;

    // The plot area has changed its width: Columns() may differ now.
    std::function<void()> OnColumnsChanged;

private:
    QChartView* view_;
    QChart* chart_;
    QLineSeries* line_;
    QValueAxis* generations_;
    QValueAxis* populations_;
    QList<QPointF> points_;
};
