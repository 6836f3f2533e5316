// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QFont>

// The system font "ＭＳ Ｐゴシック" at a height in pixels. Where it is not
// installed, a metric-compatible proportional Japanese gothic stands in.
QFont SystemFont(int pixelHeight);
