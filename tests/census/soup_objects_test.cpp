// SPDX-License-Identifier: GPL-3.0-or-later
// The census's objects of a final cycle against SeparateObjects itself: the
// quick path, which runs no cluster alone, must name and count exactly what
// the separation does, on soups of a sample of rules and on boards made to
// need the separation.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "board_patterns.h"
#include "census/soup.h"
#include "census/soup_objects.h"
#include "engine/object_separation.h"
#include "engine/packed_board.h"
#include "engine/rule_notation.h"
#include "engine/rule_number.h"

namespace {

void ExpectSameObjects(const TPackedBoard& atT, const TRuleTable& rules, const TSoupFate& fate) {
    EXPECT_EQ(CycleObjects(atT, rules, fate), SeparatedCycleObjects(atT, rules, fate));
}

TEST(SoupObjects, QuickObjectsAreTheSeparatedOnesOnASampleOfRules) {
    TSoupRunner runner(1000, TTopology::Wall);
    std::int64_t objects = 0;
    for (std::int32_t rule = 5; rule < kRuleNumbers; rule += 53) {
        const TRuleTable rules = RuleOfNumber(rule);
        for (std::int64_t soup = 0; soup < 4; ++soup) {
            SCOPED_TRACE("rule " + FormatRule(rules) + ", soup " + std::to_string(soup));
            TPackedBoard atT{};
            const TSoupFate fate = runner.Run(PackSoup(SoupBits("objects", soup)), RuleActions(rules), nullptr, &atT);
            ExpectSameObjects(atT, rules, fate);
            objects += ObjectTotal(CycleObjects(atT, rules, fate));
        }
    }
    EXPECT_GT(objects, 1000); // the sample has objects to compare
}

// Boards with clusters two apart, at the wall and in the middle: a bi-block,
// a blinker that comes within two of a block in one phase, and under
// survival on 0 a block beside a lone cell.
TEST(SoupObjects, ClustersTwoApartGiveWhatTheSeparationGives) {
    using namespace rule_letters;
    const TRuleTable life = {D, D, K, B, D, D, D, D, D};
    struct TCase {
        const char* name;
        const char* rows;
        TRuleTable rules;
        std::int64_t period;
    };
    const std::vector<TCase> cases = {
        {"bi-block", "OO.OO\nOO.OO", life, 1},
        {"blinker beside a block", ".O..OO\n.O..OO\n.O....", life, 2},
        {"a dot beside a block", "OO..\nOO..\n....\n...O", {K, D, K, B, D, D, D, D, D}, 1},
    };
    for (const TCase& c : cases) {
        for (const auto& [left, top] : std::vector<std::pair<std::int32_t, std::int32_t>>{{40, 40}, {0, 0}, {90, 92}}) {
            SCOPED_TRACE(std::string(c.name) + " at " + std::to_string(left) + ", " + std::to_string(top));
            auto board = BoardWithRules(c.rules);
            PlacePlaintext(*board, c.rows, left, top);
            TSoupFate fate;
            fate.kind = c.period == 1 ? TFateKind::Still : TFateKind::Oscillates;
            fate.period = c.period;
            ExpectSameObjects(PackBoard(board->cells), c.rules, fate);
        }
    }
}

// Under birth on 0 a background that comes and goes joins everything into
// one object held by the wall: an empty board that fills and empties, and
// soups whose cycles have a sparse phase.
TEST(SoupObjects, BirthOnZeroBackgroundIsOneHeldObject) {
    using namespace rule_letters;
    struct TCase {
        TRuleTable rules;
        TPackedBoard start;
    };
    const std::vector<TCase> cases = {
        {{B, D, D, D, D, D, D, D, D}, TPackedBoard{}},
        {RuleOfNumber(3563), PackSoup(SoupBits("objects", 0))}, // period 2
        {RuleOfNumber(1376), PackSoup(SoupBits("objects", 0))}, // period 120
    };
    for (const TCase& c : cases) {
        const TRuleTable& rules = c.rules;
        SCOPED_TRACE(FormatRule(rules));
        TPackedBoard atT{};
        const TSoupFate fate = TSoupRunner(1000, TTopology::Wall).Run(c.start, RuleActions(rules), nullptr, &atT);
        ASSERT_EQ(fate.kind, TFateKind::Oscillates);
        // The sparse phase: a full one is one object by its size alone.
        ASSERT_LE(PackedPopulation(atT), kMostSeparatedPopulation);
        EXPECT_EQ(CycleObjects(atT, rules, fate),
                  (std::vector<TSoupObjectCount>{{"ov_p" + std::to_string(fate.period), true, 1}}));
        ExpectSameObjects(atT, rules, fate);
    }
}

} // namespace
