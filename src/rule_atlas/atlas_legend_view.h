// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <cstdint>

#include <QWidget>

#include "engine/topology.h"

// Below the rule browser's mosaic: the fate tints' legend as `zoltemia-cli
// atlas` draws it, and what the codes along the axes mean.
class TAtlasLegendView final : public QWidget {
public:
    explicit TAtlasLegendView(QWidget* parent);
    // The cap of the atlas shown, named in the legend of the undecided fate.
    void SetMaxGenerations(std::int64_t generations);
    void SetTopology(TTopology topology);

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    std::int64_t maxGenerations_ = 0;
    TTopology topology_ = TTopology::Wall; // an atlas that names none ran on the walls
};
