// SPDX-License-Identifier: GPL-3.0-or-later
#include "graph/population_chart.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>

#include <QPainter>
#include <QPen>

#include "view/tick_step.h"

namespace {

// Paints population against generation from columns that the owner keeps in its own storage. A
// resize tells the owner through OnColumnsChanged; it can then thin to the new Columns() and hand
// the result to Show, which schedules a paint. Each paint works out both scales afresh from the
// columns, draws grid, labels and axes, and lays the curve over them last. These margins leave
// room for the labels and fix the plot area.
constexpr int kLeft = 64;
constexpr int kRight = 24;
constexpr int kTop = 16;
constexpr int kBottom = 48;

} // namespace

TPopulationChart::TPopulationChart(QWidget* parent) : QWidget(parent) {
    setAttribute(Qt::WA_OpaquePaintEvent); // every pixel is painted
    setMinimumSize(kLeft + kRight + 100, kTop + kBottom + 60);
}

QRect TPopulationChart::PlotArea() const {
    // A widget 640 wide leaves 640 - 64 - 24 = 552 columns; the floor of 1 keeps the size positive
    // however small the widget.
    return QRect(kLeft, kTop, std::max(1, width() - kLeft - kRight), std::max(1, height() - kTop - kBottom));
}

int TPopulationChart::Columns() const { return PlotArea().width(); }

void TPopulationChart::Show(std::span<const TPopulationColumn> columns) {
    // The cap protects points_, which has room for two points for each of 4096 columns.
    columns_ = columns.subspan(0, std::min(columns.size(), kMostColumns));
    update();
}

QImage TPopulationChart::Picture() const { return const_cast<TPopulationChart*>(this)->grab().toImage(); }

void TPopulationChart::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    if (OnColumnsChanged) OnColumnsChanged();
}

void TPopulationChart::paintEvent(QPaintEvent*) {
    const QRect area = PlotArea();
    const double first = columns_.empty() ? 0 : static_cast<double>(columns_.front().firstGeneration);
    const double last = columns_.empty() ? 1 : static_cast<double>(columns_.back().lastGeneration);
    // With no columns, or a single generation, the floor of 1 keeps x() from dividing by zero.
    const double span = std::max(1.0, last - first);
    double most = 1;
    for (const TPopulationColumn& column : columns_) most = std::max(most, static_cast<double>(column.most));
    const double yStep = TickStep(most * 1.05, 5);
    // Rounds up to a whole step above 5% headroom: for a most of 100 and a step of 20, 105 becomes
    // 120.
    const double top = std::ceil(most * 1.05 / yStep) * yStep;
    const auto x = [&](double generation) { return area.left() + (generation - first) / span * area.width(); };
    // QRect's bottom() is the last row inside, so the added 1 puts population 0 on the axis line
    // and `top` on the area's first row.
    const auto y = [&](double population) { return area.bottom() + 1 - population / top * area.height(); };

    QPainter painter(this);
    painter.fillRect(rect(), Qt::white);
    const QPen gridPen(QColor(225, 225, 225), 1);
    const QPen axisPen(Qt::black, 1);
    painter.setPen(axisPen);
    for (double p = 0; p <= top; p += yStep) {
        painter.setPen(gridPen);
        painter.drawLine(QPointF(area.left(), y(p)), QPointF(area.right(), y(p)));
        painter.setPen(axisPen);
        painter.drawText(QRectF(0, y(p) - 9, kLeft - 6, 18), Qt::AlignRight | Qt::AlignVCenter,
                         QString::number(static_cast<qint64>(p)));
    }
    const double xStep = TickStep(span, std::max(2, area.width() / 90));
    // Starts at the first multiple of the step inside the range: from generation 130 with a step
    // of 50, at 150.
    for (double g = std::ceil(first / xStep) * xStep; g <= last; g += xStep) {
        painter.drawLine(QPointF(x(g), area.bottom() + 1), QPointF(x(g), area.bottom() + 5));
        painter.drawText(QRectF(x(g) - 60, area.bottom() + 6, 120, 16), Qt::AlignHCenter | Qt::AlignTop,
                         QString::number(static_cast<qint64>(g)));
    }
    painter.drawLine(area.bottomLeft() + QPoint(0, 1), area.bottomRight() + QPoint(0, 1));
    painter.drawLine(area.topLeft(), area.bottomLeft() + QPoint(0, 1));
    painter.drawText(QRectF(kLeft, height() - 22, area.width(), 20), Qt::AlignCenter, QStringLiteral("世代"));
    // The turn is undone by restore(), else the curve would be drawn rotated too.
    painter.save();
    painter.translate(14, area.center().y());
    painter.rotate(-90);
    painter.drawText(QRectF(-60, -10, 120, 20), Qt::AlignCenter, QStringLiteral("生物数"));
    painter.restore();

    // Each column is a vertical stroke from one extreme to the other, entered
    // at the end nearer to where the line comes from, so that a spike
    // narrower than a pixel still shows and the strokes join up.
    std::size_t count = 0;
    for (const TPopulationColumn& column : columns_) {
        const double at =
            x((static_cast<double>(column.firstGeneration) + static_cast<double>(column.lastGeneration)) / 2);
        double from = y(column.least);
        double to = y(column.most);
        // With the last point at y 30 and a column from 90 to 40, 40 is nearer, so the stroke runs
        // from 40 to 90.
        if (count > 0 && std::abs(points_[count - 1].y() - to) < std::abs(points_[count - 1].y() - from)) {
            std::swap(from, to);
        }
        points_[count++] = QPointF(at, from);
        // A column whose extremes coincide needs one point only.
        if (to != from) points_[count++] = QPointF(at, to);
    }
    // One pixel wider and taller, since population 0 and the last generation fall just past the
    // area's edges.
    painter.setClipRect(area.adjusted(0, 0, 1, 1));
    painter.setPen(QPen(QColor(20, 60, 160), 1));
    // A polyline needs two points to show anything, so a lone one is drawn as a dot.
    if (count == 1) {
        painter.drawPoint(points_[0]);
    } else {
        painter.drawPolyline(points_.data(), static_cast<int>(count));
    }
}
