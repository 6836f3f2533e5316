// SPDX-License-Identifier: GPL-3.0-or-later
#include "engine/object_kinds.h"

#include <algorithm>
#include <tuple>

// Groups separated objects by name and wall mark through a linear search, then sorts the groups
// for display; the objects themselves come from packing a grid and separating its cycle.
std::vector<TObjectKind> CountObjectKinds(const std::vector<TLifeObject>& objects) {
    std::vector<TObjectKind> kinds;
    for (const TLifeObject& object : objects) {
        const auto same =
            std::find_if(kinds.begin(), kinds.end(), [&](const TObjectKind& kind) { return IsOfKind(object, kind); });
        if (same != kinds.end()) {
            ++same->count;
            continue;
        }
        // The iterators are dereferenced at once, so `populations` must hold at least one phase.
        // Later objects of the kind only raise the count.
        const auto [least, most] = std::minmax_element(object.populations.begin(), object.populations.end());
        kinds.push_back({object.name, object.heldByWall, 1, object.period, *least, *most, object.box});
    }
    std::stable_sort(kinds.begin(), kinds.end(), [](const TObjectKind& a, const TObjectKind& b) {
        // Negating the count puts the largest first; false sorts before true, so free objects
        // precede held ones.
        return std::tuple(-a.count, a.name, a.heldByWall) < std::tuple(-b.count, b.name, b.heldByWall);
    });
    return kinds;
}

bool IsOfKind(const TLifeObject& object, const TObjectKind& kind) {
    return object.name == kind.name && object.heldByWall == kind.heldByWall;
}

std::vector<TLifeObject> ObjectsOfFate(const TCellGrid& cells, const TRuleTable& rules, const TFate& fate) {
    if (fate.kind != TFateKind::Still && fate.kind != TFateKind::Oscillates) return {};
    return SeparateObjects(PackBoard(cells), rules, fate.period);
}
