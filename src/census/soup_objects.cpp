// SPDX-License-Identifier: GPL-3.0-or-later
#include "census/soup_objects.h"

#include <utility>

#include "census/fast_object_separation.h"
#include "engine/object_kinds.h"
#include "engine/object_separation.h"
#include "engine/rule_actions.h"

std::vector<TSoupObjectCount> SeparatedCycleObjects(const TPackedBoard& atT, const TRuleTable& rules,
                                                    const TSoupFate& fate) {
    if (fate.kind == TFateKind::None || fate.kind == TFateKind::Dies) return {};
    std::vector<TSoupObjectCount> counts;
    for (const TObjectKind& kind : CountObjectKinds(SeparateObjects(atT, rules, fate.period))) {
        counts.push_back({kind.name, kind.heldByWall, kind.count});
    }
    return counts;
}

std::vector<TSoupObjectCount> CycleObjects(const TPackedBoard& atT, const TRuleTable& rules, const TSoupFate& fate) {
    if (fate.kind == TFateKind::None || fate.kind == TFateKind::Dies) return {};
    if (auto objects = FastCycleObjects(atT, RuleActions(rules), fate.period)) return std::move(*objects);
    return SeparatedCycleObjects(atT, rules, fate);
}

std::int64_t ObjectTotal(const std::vector<TSoupObjectCount>& kinds) {
    std::int64_t total = 0;
    for (const TSoupObjectCount& kind : kinds) total += kind.count;
    return total;
}
