// SPDX-License-Identifier: GPL-3.0-or-later
#include "cli/population_plot.h"

#include <algorithm>
#include <cmath>

#include <QBuffer>
#include <QImage>
#include <QPainter>
#include <QPainterPath>
#include <QSvgGenerator>

#include "cli/gui_application.h"
#include "view/png_picture.h"
#include "storage/population_csv.h"
#include "view/tick_step.h"

namespace {

constexpr int kWidth = 800;
constexpr int kHeight = 500;
constexpr int kLeft = 80;
constexpr int kRight = 30;
constexpr int kTop = 40;
constexpr int kBottom = 60;

class TChart {
public:
    TChart(const TPopulationSeries& series, const std::string& title) : series_(series), title_(title) {
        last_ = static_cast<double>(std::max<std::size_t>(series.populations.size(), 2) - 1);
        const auto most = std::max_element(series.populations.begin(), series.populations.end());
        top_ = most == series.populations.end() ? 1.0 : std::max(1.0, static_cast<double>(*most) * 1.05);
    }

    void Paint(QPainter& painter) const {
        painter.fillRect(0, 0, kWidth, kHeight, Qt::white);
        painter.setRenderHint(QPainter::Antialiasing);
        painter.setPen(Qt::black);
        painter.drawText(QRectF(0, 0, kWidth, kTop), Qt::AlignCenter, QString::fromStdString(title_));
        Axes(painter);
        Marks(painter);
        Curve(painter);
    }

private:
    double X(double generation) const { return kLeft + generation / last_ * (kWidth - kLeft - kRight); }
    double Y(double population) const { return kHeight - kBottom - population / top_ * (kHeight - kTop - kBottom); }

    void Axes(QPainter& painter) const {
        painter.setPen(QPen(Qt::black, 1));
        painter.drawLine(QPointF(kLeft, kTop), QPointF(kLeft, kHeight - kBottom));
        painter.drawLine(QPointF(kLeft, kHeight - kBottom), QPointF(kWidth - kRight, kHeight - kBottom));
        const double xStep = TickStep(last_, 8);
        for (double g = 0; g <= last_; g += xStep) {
            painter.drawLine(QPointF(X(g), kHeight - kBottom), QPointF(X(g), kHeight - kBottom + 5));
            painter.drawText(QRectF(X(g) - 50, kHeight - kBottom + 6, 100, 18), Qt::AlignHCenter | Qt::AlignTop,
                             QString::number(static_cast<qint64>(g)));
        }
        const double yStep = TickStep(top_, 6);
        for (double p = 0; p <= top_; p += yStep) {
            painter.drawLine(QPointF(kLeft - 5, Y(p)), QPointF(kLeft, Y(p)));
            painter.drawText(QRectF(0, Y(p) - 9, kLeft - 8, 18), Qt::AlignRight | Qt::AlignVCenter,
                             QString::number(static_cast<qint64>(p)));
        }
        painter.drawText(QRectF(kLeft, kHeight - 24, kWidth - kLeft - kRight, 20), Qt::AlignCenter, "generation");
        painter.save();
        painter.translate(16, (kTop + kHeight - kBottom) / 2.0);
        painter.rotate(-90);
        painter.drawText(QRectF(-100, -10, 200, 20), Qt::AlignCenter, "population");
        painter.restore();
    }

    // The cycle from T to T + P shaded, both ends labelled.
    void Marks(QPainter& painter) const {
        if (!series_.fate) return;
        const auto t = static_cast<double>(series_.fate->transient);
        const auto end = t + static_cast<double>(series_.fate->period);
        painter.fillRect(QRectF(QPointF(X(t), kTop), QPointF(X(end), kHeight - kBottom)), QColor(255, 220, 160, 120));
        painter.setPen(QPen(QColor(200, 80, 0), 1, Qt::DashLine));
        painter.drawLine(QPointF(X(t), kTop), QPointF(X(t), kHeight - kBottom));
        painter.drawLine(QPointF(X(end), kTop), QPointF(X(end), kHeight - kBottom));
        painter.drawText(QRectF(X(t) + 4, kTop + 2, 200, 18), Qt::AlignLeft | Qt::AlignTop,
                         "T = " + QString::number(series_.fate->transient) +
                             ", P = " + QString::number(series_.fate->period));
    }

    // One vertical stroke per pixel column from its least to its greatest
    // population, so that long runs stay readable.
    void Curve(QPainter& painter) const {
        const auto& values = series_.populations;
        if (values.empty()) return;
        QPainterPath path;
        const double columns = kWidth - kLeft - kRight;
        if (static_cast<double>(values.size()) <= columns) {
            path.moveTo(X(0), Y(values[0]));
            for (std::size_t g = 1; g < values.size(); ++g) path.lineTo(X(static_cast<double>(g)), Y(values[g]));
        } else {
            std::size_t from = 0;
            for (int column = 0; column < static_cast<int>(columns); ++column) {
                const auto to = std::min(values.size(), static_cast<std::size_t>(static_cast<double>(values.size()) *
                                                                                 (column + 1) / columns));
                if (to <= from) continue;
                // From the column before's last value on, so that the strokes join.
                const auto begin = values.begin() + static_cast<std::ptrdiff_t>(from == 0 ? 0 : from - 1);
                const auto [least, most] = std::minmax_element(begin, values.begin() + static_cast<std::ptrdiff_t>(to));
                path.moveTo(kLeft + column + 0.5, Y(*least));
                path.lineTo(kLeft + column + 0.5, Y(*most));
                from = to;
            }
        }
        painter.setPen(QPen(QColor(20, 60, 160), 1.5));
        painter.drawPath(path);
    }

    const TPopulationSeries& series_;
    std::string title_;
    double last_;
    double top_;
};

} // namespace

std::string PopulationCsv(const TPopulationSeries& series) {
    std::string text(kPopulationCsvHeader);
    AppendPopulationCsv(text, 0, series.populations);
    return text;
}

std::string PopulationPng(const TPopulationSeries& series, const std::string& title) {
    EnsureGuiApplication();
    QImage image(kWidth, kHeight, QImage::Format_RGB32);
    {
        QPainter painter(&image);
        TChart(series, title).Paint(painter);
    }
    return EncodePng(image);
}

std::string PopulationSvg(const TPopulationSeries& series, const std::string& title) {
    EnsureGuiApplication();
    QByteArray bytes;
    QBuffer buffer(&bytes);
    QSvgGenerator svg;
    svg.setOutputDevice(&buffer);
    svg.setSize(QSize(kWidth, kHeight));
    svg.setViewBox(QRect(0, 0, kWidth, kHeight));
    svg.setTitle(QString::fromStdString(title));
    {
        QPainter painter(&svg);
        TChart(series, title).Paint(painter);
    }
    return std::string(bytes.constData(), static_cast<std::size_t>(bytes.size()));
}
