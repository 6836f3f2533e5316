// SPDX-License-Identifier: GPL-3.0-or-later
#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <utility>
#include <vector>

#include "engine/board_state.h"
#include "engine/rule_notation.h"

namespace {

// Codes for counts 0..8 written as a string: B birth, K keep, D death.
TRuleTable Table(const std::string& codes) {
    TRuleTable table{};
    for (std::size_t n = 0; n < table.size(); ++n) {
        // Any letter but B and K, not just D, becomes ruleDeath. The string needs a character for
        // every count, because codes[n] is not bounds checked.
        table[n] = codes[n] == 'B' ? ruleBirth : codes[n] == 'K' ? ruleKeep : ruleDeath;
    }
    return table;
}

// `codes` is what Table turns into the expected table. A count that is both born and survives is
// B, one that only survives is K: for B3/S23, count 2 gives K, count 3 gives B and the other seven
// give D.
struct Accepted {
    const char* text;
    const char* codes;
};

TEST(ParseRule, AcceptsTheNotationsRealFilesUse) {
    // Without letters the part before the slash is survival, so "23/3" equals S23/B3 and
    // "012345678/" keeps every live cell but bears none. Either part may be empty, which leaves
    // its counts as death.
    const std::vector<Accepted> cases = {
        {"B3/S23", "DDKBDDDDD"},
        {"b3s23", "DDKBDDDDD"},
        {"B3S23", "DDKBDDDDD"},
        {"b3/s23", "DDKBDDDDD"},
        {"S23/B3", "DDKBDDDDD"},
        {"23/3", "DDKBDDDDD"},
        {"Life", "DDKBDDDDD"},
        {"LIFE", "DDKBDDDDD"},
        {"  B3/S23\r\n", "DDKBDDDDD"},  // blanks around it, as in a header
        {"B3/S23:P96,96", "DDKBDDDDD"}, // the board's own bounded plane
        {"B3/S23:p96,96", "DDKBDDDDD"},
        {"B3/S23:T96,96", "DDKBDDDDD"}, // the board's torus
        {"Life:t96,96", "DDKBDDDDD"},
        {"B1357/S1357", "DBDBDBDBD"},
        {"B3678/S34678", "DDDBKDBBB"},
        {"B/S", "DDDDDDDDD"},
        {"B/S012345678", "KKKKKKKKK"},
        {"B012345678/S012345678", "BBBBBBBBB"},
        {"/", "DDDDDDDDD"},
        {"012345678/", "KKKKKKKKK"},
        {"B33/S323", "DDKBDDDDD"}, // a count written twice is still one count
        {"B3/S23/", "DDKBDDDDD"},
    };
    for (const Accepted& c : cases) {
        const auto rules = ParseRule(c.text);
        // Must be an ASSERT: the next line dereferences the result, which holds no table when
        // parsing failed.
        ASSERT_TRUE(rules) << c.text;
        EXPECT_EQ(*rules, Table(c.codes)) << c.text;
    }
}

// `count` is the neighbour count the error blames, or -1 when the refusal is not about one count.
struct Refused {
    const char* text;
    TRuleErrorCode code;
    std::int32_t count;
};

TEST(ParseRule, RefusesWhatTheTableCannotExpressAndSaysWhy) {
    // The table has no code for a birth on a count that does not also survive, so each such rule
    // is refused with that count: B35678/S5678 lacks only 3 in its survival part. A name is
    // refused with the same code and count as its notation, as HighLife and B36/S23 show.
    const std::vector<Refused> cases = {
        {"", TRuleErrorCode::Empty, -1},
        {"   ", TRuleErrorCode::Empty, -1},
        {"B36/S23", TRuleErrorCode::BirthWithoutSurvival, 6},
        {"36/23", TRuleErrorCode::BirthWithoutSurvival, 2}, // S/B: born on 2 and 3, survives on 3 and 6
        {"B2/S", TRuleErrorCode::BirthWithoutSurvival, 2},  // Seeds
        {"/2", TRuleErrorCode::BirthWithoutSurvival, 2},
        {"B35678/S5678", TRuleErrorCode::BirthWithoutSurvival, 3},
        {"B39/S23", TRuleErrorCode::CountOutOfRange, 9},
        {"B2ce/S12", TRuleErrorCode::NonTotalistic, -1},
        {"B3/S23-a", TRuleErrorCode::NonTotalistic, -1},
        {"B2/S/C3", TRuleErrorCode::Generations, -1},
        {"B2/S345/4", TRuleErrorCode::Generations, -1},
        {"345/2/4", TRuleErrorCode::Generations, -1},
        {"B2/S34H", TRuleErrorCode::Neighbourhood, -1},
        {"B2/S013V", TRuleErrorCode::Neighbourhood, -1},
        {"R2,C0,M1,S2..3,B3..3,NM", TRuleErrorCode::Neighbourhood, -1},
        {"B3/S23:T100,100", TRuleErrorCode::Topology, -1},
        {"B3/S23:T96+1,96", TRuleErrorCode::Topology, -1},
        {"B3/S23:K96,96", TRuleErrorCode::Topology, -1},
        {"B3/S23:P100,100", TRuleErrorCode::Topology, -1},
        {"B3/S23:", TRuleErrorCode::Topology, -1},
        {"HighLife", TRuleErrorCode::BirthWithoutSurvival, 6},
        {"Seeds", TRuleErrorCode::BirthWithoutSurvival, 2},
        {"Sneeds", TRuleErrorCode::UnknownName, -1},
        {"B3/S2x3", TRuleErrorCode::Syntax, -1},
        {"B3//S23", TRuleErrorCode::Syntax, -1},
        {"B3/B4", TRuleErrorCode::Syntax, -1},
        {"23", TRuleErrorCode::Syntax, -1},
        {":P96,96", TRuleErrorCode::Syntax, -1},
        {"B3 / S23", TRuleErrorCode::Syntax, -1},
    };
    for (const Refused& c : cases) {
        const auto rules = ParseRule(c.text);
        ASSERT_FALSE(rules) << c.text;
        EXPECT_EQ(rules.error().code, c.code) << c.text;
        EXPECT_EQ(rules.error().count, c.count) << c.text;
    }
}

TEST(RuleTopology, TheSuffixNamesTheTopologyAndARefusedOneItsKind) {
    const std::vector<std::pair<const char*, TTopology>> topologies =
        {
            {"B3/S23", TTopology::Wall},         {"B3/S23:P96,96", TTopology::Wall},
            {" Life:t96,96 ", TTopology::Torus}, {"B3/S23:T96,96", TTopology::Torus},
            {"B3/S23:T96,9", TTopology::Wall}, // refused by ParseRule, not read as a torus
        };
    // Wall is also the answer when the suffix is missing or refused, so it does not prove the rule
    // is valid; only ParseRule tells that.
    for (const auto& [text, topology] : topologies) EXPECT_EQ(RuleTopology(text), topology) << text;
    // Separates a suffix that was written from the default: "B3/S23" and "B3/S23:p96,96" both mean
    // Wall, but only the second names it.
    EXPECT_TRUE(NamesBoardTopology("B3/S23:T96,96"));
    EXPECT_TRUE(NamesBoardTopology("B3/S23:p96,96"));
    EXPECT_FALSE(NamesBoardTopology("B3/S23"));

    // These strings are suffixes without the colon, the form ParseRule leaves in the error's
    // `detail`. A shift makes a torus foreign even at the board's own size, whichever side and
    // sign it has.
    const std::vector<std::pair<const char*, TForeignTopology>> foreign = {
        {"P100,100", TForeignTopology::PlaneOfOtherSize},
        {"T20,20", TForeignTopology::TorusOfOtherSize},
        {"T96+1,96", TForeignTopology::ShiftedTorus},
        {"t96,96-3", TForeignTopology::ShiftedTorus},
        {"K96,96", TForeignTopology::KleinBottle},
        {"C96,96", TForeignTopology::CrossSurface},
        {"S96", TForeignTopology::Sphere},
        {"", TForeignTopology::Unknown},
        {"Q1", TForeignTopology::Unknown},
    };
    for (const auto& [detail, kind] : foreign) EXPECT_EQ(ForeignTopologyOf(detail), kind) << detail;
}

TEST(ParseRule, ErrorsKeepTheRuleAsGivenAndPointAtTheTrouble) {
    const auto syntax = ParseRule(" B3/S2x3 ");
    ASSERT_FALSE(syntax);
    EXPECT_EQ(syntax.error().rule, "B3/S2x3");
    // Counted from zero in the trimmed rule, not in the text passed in: x is at 5 in "B3/S2x3" but
    // at 6 with the leading blank.
    EXPECT_EQ(syntax.error().position, 5);
    EXPECT_EQ(syntax.error().detail, "x");

    const auto topology = ParseRule("B3/S23:T20,20");
    ASSERT_FALSE(topology);
    EXPECT_EQ(topology.error().detail, "T20,20");

    const auto letters = ParseRule("B2ce/S12");
    ASSERT_FALSE(letters);
    // The whole run of letters is reported, not just the first one.
    EXPECT_EQ(letters.error().detail, "ce");
}

// Every one of the 3^9 tables survives the round trip, and B always lies in S.
TEST(FormatRule, EveryTableReadsBackAsItself) {
    TRuleTable table{};
    for (int index = 0; index < 19683; ++index) {
        int rest = index;
        // Peels off base-3 digits, lowest first, so count 0 gets the last digit: index 5 gives 2,
        // 1 and then seven zeros. All nine entries are rewritten each time, so nothing carries
        // over from the previous table.
        for (std::int32_t& code : table) {
            code = rest % 3;
            rest /= 3;
        }
        const std::string text = FormatRule(table);
        const auto back = ParseRule(text);
        ASSERT_TRUE(back) << text;
        // Exact equality holds because the digits are only 0, 1 and 2; other codes do not survive
        // the trip, as the next test shows.
        ASSERT_EQ(*back, table) << text;
    }
    EXPECT_EQ(FormatRule(kDefaultRules), "B3/S23");
}

TEST(FormatRule, CodesOutsideTheThreeAreWrittenAsTheDeathTheyActAs) {
    // The 7 at count 4 and the -1 at count 5 are the odd ones. Formatting and normalising both
    // turn them into death, which yields the default rules, while StoredRuleCodes keeps the raw
    // numbers.
    const TRuleTable odd = {2, 2, 1, 0, 7, -1, 2, 2, 2};
    EXPECT_FALSE(HasOnlyKnownCodes(odd));
    EXPECT_TRUE(HasOnlyKnownCodes(kDefaultRules));
    EXPECT_EQ(FormatRule(odd), "B3/S23");
    EXPECT_EQ(NormalisedRules(odd), kDefaultRules);
    EXPECT_EQ(StoredRuleCodes(odd), "2 2 1 0 7 -1 2 2 2");
}

} // namespace
