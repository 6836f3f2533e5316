// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <cstddef>

#include <QString>
#include <QStringList>

#include "engine/fate.h"
#include "engine/object_kinds.h"

// The texts of "物体一覧".

// The column headers: name, count, period, population, wall mark.
QStringList ObjectListHeaders();

// One row's cells in the order of the headers; the population is its range
// over the phases, "5〜6", when it changes.
QStringList ObjectKindCells(const TObjectKind& kind);

// What the list says above its rows: that the fate is not known yet, that a
// run holds the board, or the fate and how many objects make it up.
QString ObjectListStatus(const TFate& fate, std::size_t objects);
QString ObjectListRunningStatus();
// An object may wrap round the torus: objects are told apart at the walls only.
QString ObjectListTorusStatus();

// Beside an object that the dead cells beyond the board's edge hold in shape.
QString WallMarkText();
QString WallMarkTip();
