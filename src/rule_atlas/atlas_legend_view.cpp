// SPDX-License-Identifier: GPL-3.0-or-later
#include "rule_atlas/atlas_legend_view.h"

#include <QPainter>

#include "rule_atlas/atlas_texts.h"
#include "view/atlas_legend.h"

TAtlasLegendView::TAtlasLegendView(QWidget* parent) : QWidget(parent) {
    setFixedHeight(kAtlasLegendHeight + fontMetrics().lineSpacing() + 10);
}

void TAtlasLegendView::SetMaxGenerations(std::int64_t generations) {
    maxGenerations_ = generations;
    update();
}

void TAtlasLegendView::SetTopology(TTopology topology) {
    topology_ = topology;
    update();
}

void TAtlasLegendView::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.setPen(palette().windowText().color());
    PaintAtlasLegend(painter, QPoint(4, 2), AtlasLegendTexts(maxGenerations_));
    painter.drawText(QRect(4, kAtlasLegendHeight + 6, width() - 8, fontMetrics().lineSpacing()),
                     Qt::AlignLeft | Qt::AlignVCenter, AtlasWorldText(topology_) + AtlasCodesText());
}
