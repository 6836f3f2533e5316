// SPDX-License-Identifier: GPL-3.0-or-later
#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <utility>
#include <vector>

#include "engine/rule_input.h"
#include "engine/rule_names.h"
#include "engine/rule_number.h"

namespace {

// Rule numbers below are worked out by hand: the nine codes (0 birth, 1 keep,
// 2 death, count 0 first) read as a base-3 numeral.
struct AcceptedInput {
    const char* text;
    std::int32_t number;
};

TEST(ParseRuleInput, ReadsEveryFormAndEveryName) {
    const std::vector<AcceptedInput> cases = {
        // The forms --rule took before.
        {"B3/S23", 18467},
        {"b3s23", 18467},
        {"S23/B3", 18467},
        {"23/3", 18467},
        {"B3/S23:P96,96", 18467},
        // Numbers and codes.
        {"18467", 18467},
        {" 18467 ", 18467},
        {"0", 0},
        {"00023", 23},
        {"19682", 19682},
        {"221022222", 18467},
        {"000000000", 0},
        {"222222222", 19682},
        // Each name, as written and folded.
        {"Life", 18467},
        {"life", 18467},
        {"34 Life", 19034},
        {"34life", 19034},
        {"Coagulations", 18423},
        {"Day & Night", 19089},
        {"day&night", 19089},
        {"Day-Night", 19089},
        {"Gnarl", 15308},
        {"Land Rush", 18328},
        {"Life without Death", 9598},
        {"LifeWithoutDeath", 9598},
        {"Maze", 16172},
        {"Mazectric", 16199},
        {"Replicator", 14762},
        {"Stains", 18414},
        {"Vote", 19521},
        {"Vote:P96,96", 19521},
        // "&" typed as the word.
        {"day and night", 19089},
        {"DayAndNight", 19089},
        // Numbers and codes take the topology suffix, as notation and names do.
        {"18467:T96,96", 18467},
        {"221022222:t96,96", 18467},
        {" 00023 :P96,96 ", 23},
    };
    for (const AcceptedInput& c : cases) {
        const auto rules = ParseRuleInput(c.text);
        ASSERT_TRUE(rules) << c.text;
        EXPECT_EQ(RuleNumber(*rules), c.number) << c.text;
    }
}

struct RefusedInput {
    const char* text;
    TRuleErrorCode code;
    std::int32_t count;
};

TEST(ParseRuleInput, RefusesWithTheReason) {
    const std::vector<RefusedInput> cases = {
        {"", TRuleErrorCode::Empty, -1},
        {"19683", TRuleErrorCode::NumberOutOfRange, -1},
        {"99999", TRuleErrorCode::NumberOutOfRange, -1},
        {"123456", TRuleErrorCode::NumberOutOfRange, -1},
        {"1234567890", TRuleErrorCode::NumberOutOfRange, -1},
        {"221032222", TRuleErrorCode::CodeOutOfRange, 4},
        {"221022229", TRuleErrorCode::CodeOutOfRange, 8},
        {"B36/S23", TRuleErrorCode::BirthWithoutSurvival, 6},     // HighLife
        {"B2/S", TRuleErrorCode::BirthWithoutSurvival, 2},        // Seeds
        {"B36/S234578", TRuleErrorCode::BirthWithoutSurvival, 6}, // Land Rush 2
        {"B2ce/S12", TRuleErrorCode::NonTotalistic, -1},
        {"B3/S23/3", TRuleErrorCode::Generations, -1},
        {"B2/S34H", TRuleErrorCode::Neighbourhood, -1},
        {"B3/S23:T20,20", TRuleErrorCode::Topology, -1},
        {"HighLife", TRuleErrorCode::BirthWithoutSurvival, 6},
        {"Day & Nite", TRuleErrorCode::UnknownName, -1},
        {"Day or Night", TRuleErrorCode::UnknownName, -1},
        {"Brian's Brain", TRuleErrorCode::UnknownName, -1},
        {"Life 2", TRuleErrorCode::UnknownName, -1},
        {"B3/S2x3", TRuleErrorCode::Syntax, -1},
        {"19683:T96,96", TRuleErrorCode::NumberOutOfRange, -1},
        {"221032222:T96,96", TRuleErrorCode::CodeOutOfRange, 4},
        {"18467:K96,96", TRuleErrorCode::Topology, -1},
        {"18467:", TRuleErrorCode::Topology, -1},
        {":T96,96", TRuleErrorCode::Syntax, -1},
        {"18467:T96,96:T96,96", TRuleErrorCode::Topology, -1},
        {"１８４６７", TRuleErrorCode::Syntax, -1}, // full-width 18467
    };
    for (const RefusedInput& c : cases) {
        const auto rules = ParseRuleInput(c.text);
        ASSERT_FALSE(rules) << c.text;
        EXPECT_EQ(rules.error().code, c.code) << c.text;
        EXPECT_EQ(rules.error().count, c.count) << c.text;
    }
    EXPECT_EQ(ParseRuleInput("221032222").error().detail, "3");
    // The character refused is the whole full-width digit, not its first byte.
    EXPECT_EQ(ParseRuleInput("１８４６７").error().detail, "１");
    EXPECT_EQ(ParseRuleInput("B3/S２").error().detail, "２");
    EXPECT_EQ(ParseRuleInput("B3/S2\xFF").error().detail, "\xFF") << "a byte that is no UTF-8 stays one byte";
}

// Each name the community gives a rule the board cannot run is refused as its
// notation is, with the count born without surviving and the notation.
TEST(ParseRuleInput, NamesOfRulesTheBoardCannotRunSayWhy) {
    for (const TNamedRule& named : UnrunnableNamedRules()) {
        const auto notation = ParseRule(named.notation);
        ASSERT_FALSE(notation) << named.notation;
        ASSERT_EQ(notation.error().code, TRuleErrorCode::BirthWithoutSurvival) << named.notation;
        const auto rules = ParseRuleInput(std::string(named.name) + ":T96,96");
        ASSERT_FALSE(rules) << named.name;
        EXPECT_EQ(rules.error().code, TRuleErrorCode::BirthWithoutSurvival) << named.name;
        EXPECT_EQ(rules.error().count, notation.error().count) << named.name;
        EXPECT_EQ(rules.error().detail, named.notation) << named.name;
        EXPECT_EQ(rules.error().rule, std::string(named.name) + ":T96,96");
        EXPECT_FALSE(RuleOfName(named.name)) << named.name << " is also a rule the board runs";
    }
    const std::vector<std::pair<const char*, std::int32_t>> spelled = {
        {"seeds", 2}, {"MORLEY", 3}, {"live free or die", 2}, {"Land Rush 2", 6}, {"2x2", 3}};
    for (const auto& [name, count] : spelled) {
        const auto rules = ParseRuleInput(name);
        ASSERT_FALSE(rules) << name;
        EXPECT_EQ(rules.error().count, count) << name;
    }
}

// Files read names but never numbers: "23" in a rule line is no rule.
TEST(ParseRule, ReadsNamesButNotNumbers) {
    ASSERT_TRUE(ParseRule("Day & Night"));
    EXPECT_EQ(RuleNumber(*ParseRule("Day & Night")), 19089);
    EXPECT_FALSE(ParseRule("18467"));
}

TEST(RuleName, EveryNamedRuleFitsTheBoardAndNamesItself) {
    for (const TNamedRule& named : NamedRules()) {
        const auto rules = ParseRule(named.notation);
        ASSERT_TRUE(rules) << named.notation;
        EXPECT_EQ(RuleName(*rules), named.name);
        EXPECT_EQ(RuleTitle(*rules), std::string(named.notation) + " " + std::string(named.name));
    }
    EXPECT_EQ(RuleTitle(RuleOfNumber(18467)), "B3/S23 Life");
    EXPECT_EQ(RuleTitle(RuleOfNumber(0)), "B012345678/S012345678");
    // A stored code outside 0..2 acts as death, and the name follows what runs.
    EXPECT_EQ(RuleName({2, 2, 1, 0, 7, 2, 2, 2, 2}), "Life");
}

} // namespace
