// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "engine/board_state.h"
#include "engine/expected.h"
#include "engine/topology.h"

// Rules in the notation the life community uses, and the rule table behind
// them. The table gives each neighbour count one outcome: birth ("生"), keep
// ("維持") or death ("死"). So it expresses exactly the rules whose birth counts
// also survive: a count in B is birth, a count only in S is keep, any other
// count is death.

enum class TRuleErrorCode {
    Empty,                // nothing but blanks
    UnknownName,          // a word that names no rule we know
    Syntax,               // an unexpected character, at `position`
    CountOutOfRange,      // a digit 9 among the counts
    BirthWithoutSurvival, // `count` is born but does not survive; for a name, its notation in `detail`
    NonTotalistic,        // letters after the counts (isotropic non-totalistic)
    Generations,          // a third part: cells with more than two states
    Neighbourhood,        // hexagonal, von Neumann, larger than life…
    Topology,             // a bounded grid or torus other than the board's two, in `detail`
    NumberOutOfRange,     // digits alone, beyond the last rule number; the digits in `detail`
    CodeOutOfRange,       // nine digits, one not 0..2: at count `count`, the digit in `detail`
};

struct TRuleError {
    TRuleErrorCode code = TRuleErrorCode::Empty;
    std::string rule;           // the text as given, blanks at either end removed
    std::int32_t count = -1;    // the neighbour count concerned, or -1
    std::int32_t position = -1; // 0-based offset into `rule`, or -1
    std::string detail;         // the topology or the offending letters
};

// Accepts B/S notation in any case ("B3/S23", "b3s23", also "S23/B3"), the old
// S/B form ("23/3"), the names of rule_names.h ("Life", "Day & Night"), and
// one of the board's own topologies, ":P96,96" or ":T96,96", after any of
// them. This is what a file's rule line may hold; ParseRuleInput
// (rule_input.h) also takes numbers. RuleTopology tells the topology.
TExpected<TRuleTable, TRuleError> ParseRule(std::string_view text);

// The rule without blanks at either end and without a topology suffix of the
// board's own ("Life" of " Life:T96,96 "); ParseRule's error for an empty
// rule, a suffix alone or one naming another topology.
TExpected<std::string_view, TRuleError> RuleCore(std::string_view text);

// The board's topologies in Golly's notation: a bounded 96 x 96 plane, and the
// 96 x 96 torus.
inline constexpr std::string_view kBoardTopology = ":P96,96";
inline constexpr std::string_view kTorusTopology = ":T96,96";

// Golly's suffix for `topology`.
constexpr std::string_view TopologySuffix(TTopology topology) {
    return topology == TTopology::Torus ? kTorusTopology : kBoardTopology;
}

// What a refused topology (TRuleError::detail, the text after the colon) is,
// for the reason a front end gives.
enum class TForeignTopology {
    PlaneOfOtherSize, // P with a size other than 96,96
    TorusOfOtherSize, // T with a size other than 96,96
    ShiftedTorus,     // T with a shift: "T96+1,96"
    KleinBottle,      // K
    CrossSurface,     // C
    Sphere,           // S
    Unknown,          // nothing, or any other letter
};
TForeignTopology ForeignTopologyOf(std::string_view detail);

// Whether the rule text ends in one of the board's topologies (in any case).
// Golly counts the cells of both grids from their centre, so a file's
// coordinates depend on it.
bool NamesBoardTopology(std::string_view text);

// The torus where the rule text ends in kTorusTopology (in any case), else
// the wall. Only the suffix is looked at: ParseRule judges the rest.
TTopology RuleTopology(std::string_view text);

// The topology the rule text's suffix names, or nothing without one of the
// board's own: what a rule typed or given brings with it.
std::optional<TTopology> SuffixTopology(std::string_view text);

// B = the birth counts, S = the birth and keep counts: "B3/S23". Codes outside
// 0..2 act as death in the generation step and are written so.
std::string FormatRule(const TRuleTable& rules);

// The nine codes as they stand, for tables that B/S notation cannot show
// faithfully: "2 2 1 0 7 2 2 2 2".
std::string StoredRuleCodes(const TRuleTable& rules);

// Whether every code is one of birth, keep and death.
bool HasOnlyKnownCodes(const TRuleTable& rules);

// The table as the generation step sees it: codes outside 0..2 become death.
TRuleTable NormalisedRules(const TRuleTable& rules);
