// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <cstddef>
#include <cstdint>

#include <QString>

#include "atlas/atlas_database.h"
#include "view/atlas_legend.h"

// What the rule browser says, in Japanese.

// The fates as the window names them: "全滅", "静止", "周期", "未決".
QString AtlasFateText(TAtlasFate fate);

// A rule under the pointer: its number, B/S text and nine codes, then its
// summary, or that the atlas does not hold it (`rule` null). With
// `objectsCounted` (an atlas whose soups were taken apart), a last line gives
// the rule's kMostShownObjects most common objects.
inline constexpr std::size_t kMostShownObjects = 5;
QString AtlasRuleText(std::int32_t number, const TAtlasRule* rule, bool objectsCounted = false);

// The object filter of an atlas made before objects were counted: why it
// is off, and how such an atlas gets them.
QString AtlasNoObjectsText();

// The legend's texts; `maxGenerations` is the atlas's cap (0: none named).
TAtlasLegendTexts AtlasLegendTexts(std::int64_t maxGenerations);
// Before the codes text: which world the census ran on, said only for the torus.
QString AtlasWorldText(TTopology topology);
// What the codes along the mosaic's axes mean.
QString AtlasCodesText();

// Why an atlas file was not opened.
QString AtlasErrorText(const TAtlasError& error);
