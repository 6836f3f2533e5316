// SPDX-License-Identifier: GPL-3.0-or-later
#include "engine/fate_analysis.h"

#include <algorithm>

// Steps a copy of the start board while the tracker watches for a repeat, then sums up the run's
// fate and populations. Entry g of the populations belongs to generation g, and the start is
// recorded before the loop, so even a budget of 0 leaves one entry to index.
TFateAnalysis AnalyseFate(const TPackedBoard& start, const TRuleTable& rules, std::int64_t budget, TTopology topology) {
    const TRuleActions actions = RuleActions(rules);
    TFateAnalysis analysis;
    TFateTracker tracker(start, rules, topology);
    TPackedBoard board = start;
    analysis.populations.push_back(PackedPopulation(board));
    while (tracker.Generation() < budget) {
        StepPacked(board, actions, topology);
        analysis.populations.push_back(PackedPopulation(board));
        if (tracker.Observe(board)) break;
    }
    analysis.fate = tracker.Fate();
    analysis.generations = tracker.Generation();
    const bool none = analysis.fate.kind == TFateKind::None;
    // Confirmation may come after T + P: with T = 2 and P = 2 it comes at generation 5, but only
    // entries 0 to 4 are scanned.
    const auto last =
        static_cast<std::size_t>(none ? analysis.generations : analysis.fate.transient + analysis.fate.period);
    const auto span = analysis.populations.begin();
    analysis.population = analysis.populations[none ? last : static_cast<std::size_t>(analysis.fate.transient)];
    const auto [least, most] = std::minmax_element(span, span + static_cast<std::ptrdiff_t>(last) + 1);
    analysis.minPopulation = *least;
    analysis.maxPopulation = *most;
    return analysis;
}
