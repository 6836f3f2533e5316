// SPDX-License-Identifier: GPL-3.0-or-later
#include "view/population_chart.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>

#include <QChart>
#include <QChartView>
#include <QLineSeries>
#include <QPen>
#include <QValueAxis>

TPopulationChart::TPopulationChart(QWidget* parent)
    : view_(new QChartView(parent)), chart_(new QChart), line_(new QLineSeries),
      generations_(new QValueAxis), populations_(new QValueAxis) {
    view_->setChart(chart_); // the view owns the chart, the chart its series and axes
    chart_->legend()->hide();
    chart_->addSeries(line_);
    generations_->setTitleText(QStringLiteral("世代"));
    populations_->setTitleText(QStringLiteral("生物数"));
    for (QValueAxis* axis : {generations_, populations_}) {
        axis->setLabelFormat(QStringLiteral("%.0f"));
    }
    chart_->addAxis(generations_, Qt::AlignBottom);
    chart_->addAxis(populations_, Qt::AlignLeft);
    line_->attachAxis(generations_);
    line_->attachAxis(populations_);
    line_->setPen(QPen(QColor(20, 60, 160), 1));
    // Straight lines need no smoothing, and it would cost a run its pace.
    view_->setRenderHint(QPainter::Antialiasing, false);
    QObject::connect(chart_, &QChart::plotAreaChanged, view_, [this] {
        if (OnColumnsChanged) OnColumnsChanged();
    });
}

QWidget* TPopulationChart::Widget() const { return view_; }

int TPopulationChart::Columns() const { return std::max(1, static_cast<int>(chart_->plotArea().width())); }

// Each column is a vertical stroke from one extreme to the other, entered at
// the end nearer to where the line comes from, so that a spike narrower than a
// pixel still shows and the strokes join up.
void TPopulationChart::Show(std::span<const TPopulationColumn> columns) {
    points_.clear();
    double top = 1;
    for (const TPopulationColumn& column : columns) {
        const double x = (static_cast<double>(column.firstGeneration) + static_cast<double>(column.lastGeneration)) / 2;
        double from = column.least;
        double to = column.most;
        if (!points_.isEmpty() && std::abs(points_.back().y() - to) < std::abs(points_.back().y() - from)) {
            std::swap(from, to);
        }
        points_.append(QPointF(x, from));
        if (to != from) {
            points_.append(QPointF(x, to));
        }
        top = std::max(top, static_cast<double>(column.most));
    }
    line_->replace(points_);
    const double first = columns.empty() ? 0 : static_cast<double>(columns.front().firstGeneration);
    const double last = columns.empty() ? 0 : static_cast<double>(columns.back().lastGeneration);
    generations_->setRange(first, std::max(last, first + 1));
    populations_->setRange(0, top * 1.05);
    populations_->applyNiceNumbers();
}

QImage TPopulationChart::Picture() const { return view_->grab().toImage(); }
