// SPDX-License-Identifier: GPL-3.0-or-later
#include "engine/rule_names.h"

#include <algorithm>
#include <array>
#include <cctype>

#include "engine/rule_notation.h"

namespace {

// Each checked against LifeWiki's list of Life-like rules or the rule lists
// that first named it. Land Rush is B35/S234578 there; B36/S234578, which some
// lists call Land Rush, is born on 6 without surviving on it.
constexpr std::array kNamedRules = {
    TNamedRule{"Life", "B3/S23"},
    TNamedRule{"34 Life", "B34/S34"},
    TNamedRule{"Coagulations", "B378/S235678"},
    TNamedRule{"Day & Night", "B3678/S34678"},
    TNamedRule{"Gnarl", "B1/S1"},
    TNamedRule{"Land Rush", "B35/S234578"},
    TNamedRule{"Life without Death", "B3/S012345678"},
    TNamedRule{"Maze", "B3/S12345"},
    TNamedRule{"Mazectric", "B3/S1234"},
    TNamedRule{"Replicator", "B1357/S1357"},
    TNamedRule{"Stains", "B3678/S235678"},
    TNamedRule{"Vote", "B5678/S45678"},
};

// Names as well known, from the same lists, of rules with a count born without
// surviving (Morley is Move, Persian Rug Serviettes): each is refused with that
// count rather than as unknown.
constexpr std::array kUnrunnableRules = {
    TNamedRule{"2x2", "B36/S125"},
    TNamedRule{"Amoeba", "B357/S1358"},
    TNamedRule{"Assimilation", "B345/S4567"},
    TNamedRule{"Coral", "B3/S45678"},
    TNamedRule{"Corrosion of Conformity", "B3/S124"},
    TNamedRule{"Diamoeba", "B35678/S5678"},
    TNamedRule{"Flock", "B3/S12"},
    TNamedRule{"Fredkin", "B1357/S02468"},
    TNamedRule{"HighLife", "B36/S23"},
    TNamedRule{"Iceballs", "B25678/S5678"},
    TNamedRule{"Land Rush 2", "B36/S234578"},
    TNamedRule{"Live Free or Die", "B2/S0"},
    TNamedRule{"Morley", "B368/S245"},
    TNamedRule{"Move", "B368/S245"},
    TNamedRule{"Persian Rug", "B234/S"},
    TNamedRule{"Pseudo Life", "B357/S238"},
    TNamedRule{"Seeds", "B2/S"},
    TNamedRule{"Serviettes", "B234/S"},
    TNamedRule{"Walled Cities", "B45678/S2345"},
};

// Letters and digits only, in lower case: the part of a name that matters;
// with `spellAnd`, an "&" counts as the word "and".
std::string Folded(std::string_view text, bool spellAnd = false) {
    std::string folded;
    for (const char c : text) {
        const auto byte = static_cast<unsigned char>(c);
        if (std::isalnum(byte) != 0) folded += static_cast<char>(std::tolower(byte));
        if (c == '&' && spellAnd) folded += "and";
    }
    return folded;
}

// `folded` (Folded) names `named`, its "&" written or spelled.
bool Names(const std::string& folded, const TNamedRule& named) {
    return Folded(named.name) == folded || Folded(named.name, true) == folded;
}

const TNamedRule* FindName(std::span<const TNamedRule> names, std::string_view text) {
    const std::string folded = Folded(text);
    const auto found =
        std::find_if(names.begin(), names.end(), [&](const TNamedRule& named) { return Names(folded, named); });
    return found == names.end() ? nullptr : &*found;
}

TRuleTable TableOf(const TNamedRule& named) { return *ParseRule(named.notation); }

} // namespace

std::span<const TNamedRule> NamedRules() { return kNamedRules; }

std::optional<TRuleTable> RuleOfName(std::string_view text) {
    const TNamedRule* found = FindName(kNamedRules, text);
    if (found == nullptr) return std::nullopt;
    return TableOf(*found);
}

std::span<const TNamedRule> UnrunnableNamedRules() { return kUnrunnableRules; }

std::optional<TNamedRule> UnrunnableRuleOfName(std::string_view text) {
    const TNamedRule* found = FindName(kUnrunnableRules, text);
    return found == nullptr ? std::nullopt : std::optional(*found);
}

std::string_view RuleName(const TRuleTable& rules) {
    const TRuleTable normal = NormalisedRules(rules);
    const auto found = std::find_if(kNamedRules.begin(), kNamedRules.end(),
                                    [&](const TNamedRule& named) { return TableOf(named) == normal; });
    return found == kNamedRules.end() ? std::string_view() : found->name;
}

std::string RuleTitle(const TRuleTable& rules) {
    const std::string_view name = RuleName(rules);
    return name.empty() ? FormatRule(rules) : FormatRule(rules) + " " + std::string(name);
}
