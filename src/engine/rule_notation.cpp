// SPDX-License-Identifier: GPL-3.0-or-later
#include "engine/rule_notation.h"

#include <algorithm>
#include <array>
#include <cctype>
#include <utility>

#include "engine/rule_names.h"
#include "runtime/utf8_text.h"

namespace {

using TCountSet = std::array<bool, kRuleCount>;

bool IsBlank(char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n'; }
bool IsDigit(char c) { return c >= '0' && c <= '9'; }
bool IsLetter(char c) { return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z'); }
char Lower(char c) { return static_cast<char>(std::tolower(static_cast<unsigned char>(c))); }

bool EqualsIgnoringCase(std::string_view a, std::string_view b) {
    return a.size() == b.size() &&
           std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) { return Lower(x) == Lower(y); });
}

std::string_view Trimmed(std::string_view text) {
    while (!text.empty() && IsBlank(text.front())) text.remove_prefix(1);
    while (!text.empty() && IsBlank(text.back())) text.remove_suffix(1);
    return text;
}

// Letters of the isotropic non-totalistic notation (B2ce/S12-a…).
bool IsConfigurationLetter(char c) {
    return std::string_view("cekainyqjrtwz-").find(Lower(c)) != std::string_view::npos;
}

// Reads the B/S and S/B forms; positions are offsets into the rule as given.
class RuleReader {
public:
    explicit RuleReader(std::string_view rule) : rule_(rule) {}

    TExpected<TRuleTable, TRuleError> Read(std::string_view core) {
        core_ = core;
        const char first = Lower(core.front());
        bool ok = false;
        if (first == 'b' || first == 's') {
            ok = ReadBirthSurvival();
        } else if (IsDigit(first) || first == '/') {
            ok = ReadSurvivalBirth();
        } else {
            ok = Fail(TRuleErrorCode::Syntax, 0);
        }
        if (!ok) {
            return error_;
        }
        return Table();
    }

private:
    // B3/S23, b3s23, S23/B3, B/S.
    bool ReadBirthSurvival() {
        bool sawBirth = false;
        bool sawSurvival = false;
        while (at_ < core_.size()) {
            const char c = Lower(core_[at_]);
            if ((c == 'b' && !sawBirth) || (c == 's' && !sawSurvival)) {
                (c == 'b' ? sawBirth : sawSurvival) = true;
                ++at_;
                if (!ReadCounts(c == 'b' ? birth_ : survival_)) return false;
            } else if (c == '/' && at_ > 0 && core_[at_ - 1] != '/') {
                ++at_;
                // B and S are both there: a further part is a state count.
                if (sawBirth && sawSurvival && at_ < core_.size()) return Fail(TRuleErrorCode::Generations, at_);
            } else {
                return FailAtLetter();
            }
        }
        return true;
    }

    // 23/3: survival first, the form of the older programs.
    bool ReadSurvivalBirth() {
        if (!ReadCounts(survival_)) return false;
        if (at_ >= core_.size() || core_[at_] != '/') return FailAtLetter();
        ++at_;
        if (!ReadCounts(birth_)) return false;
        if (at_ < core_.size() && core_[at_] == '/') return Fail(TRuleErrorCode::Generations, at_ + 1);
        return at_ >= core_.size() || FailAtLetter();
    }

    bool ReadCounts(TCountSet& counts) {
        while (at_ < core_.size() && IsDigit(core_[at_])) {
            const int count = core_[at_] - '0';
            if (count >= kRuleCount) {
                error_.count = count;
                return Fail(TRuleErrorCode::CountOutOfRange, at_);
            }
            counts[static_cast<std::size_t>(count)] = true;
            ++at_;
        }
        if (at_ < core_.size() && at_ > 0 && IsDigit(core_[at_ - 1]) && IsConfigurationLetter(core_[at_])) {
            std::size_t end = at_;
            while (end < core_.size() && IsConfigurationLetter(core_[end])) ++end;
            error_.detail = std::string(core_.substr(at_, end - at_));
            return Fail(TRuleErrorCode::NonTotalistic, at_);
        }
        return true;
    }

    // Names the trouble at at_: a neighbourhood letter, or just an unexpected character.
    bool FailAtLetter() {
        if (at_ >= core_.size()) return Fail(TRuleErrorCode::Syntax, at_);
        const char c = Lower(core_[at_]);
        if ((c == 'h' || c == 'v') && at_ + 1 == core_.size()) {
            error_.detail = std::string(1, core_[at_]);
            return Fail(TRuleErrorCode::Neighbourhood, at_);
        }
        if (c == 'c' || c == 'g') return Fail(TRuleErrorCode::Generations, at_);
        return Fail(TRuleErrorCode::Syntax, at_);
    }

    bool Fail(TRuleErrorCode code, std::size_t position) {
        error_.code = code;
        error_.rule = std::string(rule_);
        error_.position = static_cast<std::int32_t>(std::min(position, core_.size()));
        // The whole character, not the first byte of a character such as "１".
        if (code == TRuleErrorCode::Syntax && position < core_.size()) {
            error_.detail =
                std::string(core_.substr(position, std::max<std::size_t>(Utf8SequenceLength(core_, position), 1)));
        }
        return false;
    }

    TExpected<TRuleTable, TRuleError> Table() {
        TRuleTable table{};
        for (std::size_t n = 0; n < table.size(); ++n) {
            if (birth_[n] && !survival_[n]) {
                return TRuleError{
                    TRuleErrorCode::BirthWithoutSurvival, std::string(rule_), static_cast<std::int32_t>(n), -1, {}};
            }
            table[n] = birth_[n] ? ruleBirth : survival_[n] ? ruleKeep : ruleDeath;
        }
        return table;
    }

    std::string_view rule_;
    std::string_view core_;
    std::size_t at_ = 0;
    TCountSet birth_{};
    TCountSet survival_{};
    TRuleError error_;
};

// Notation starts with B, S, a digit or a slash and has at most two letters
// in a row outside the non-totalistic ones; anything else of words is a name.
bool LooksLikeName(std::string_view core) {
    const char first = Lower(core.front());
    if (IsLetter(first) && first != 'b' && first != 's' && first != 'r') return true;
    const bool words = std::none_of(core.begin(), core.end(), [](char c) { return IsDigit(c) || c == '/'; });
    return words && std::count_if(core.begin(), core.end(), IsLetter) > 2;
}

TRuleError MakeError(TRuleErrorCode code, std::string_view rule, std::int32_t position, std::string detail = {}) {
    return TRuleError{code, std::string(rule), -1, position, std::move(detail)};
}

} // namespace

TExpected<std::string_view, TRuleError> RuleCore(std::string_view text) {
    const std::string_view rule = Trimmed(text);
    if (rule.empty()) {
        return MakeError(TRuleErrorCode::Empty, rule, -1);
    }

    // Only the board's own topologies may follow a colon.
    const std::size_t colon = rule.find(':');
    const std::string_view core = rule.substr(0, colon);
    if (colon != std::string_view::npos) {
        const std::string_view topology = rule.substr(colon + 1);
        if (!EqualsIgnoringCase(topology, kBoardTopology.substr(1)) &&
            !EqualsIgnoringCase(topology, kTorusTopology.substr(1))) {
            return MakeError(TRuleErrorCode::Topology, rule, static_cast<std::int32_t>(colon + 1),
                             std::string(topology));
        }
    }
    if (core.empty()) {
        return MakeError(TRuleErrorCode::Syntax, rule, 0, ":");
    }
    return core;
}

TExpected<TRuleTable, TRuleError> ParseRule(std::string_view text) {
    const auto read = RuleCore(text);
    if (!read) {
        return read.error();
    }
    const std::string_view rule = Trimmed(text);
    const std::string_view core = *read;
    if (const std::optional<TRuleTable> named = RuleOfName(core)) {
        return *named;
    }
    // A name for a rule the board cannot run is refused as its notation is.
    if (const std::optional<TNamedRule> named = UnrunnableRuleOfName(core)) {
        TRuleError error = RuleReader(named->notation).Read(named->notation).error();
        error.rule = std::string(rule);
        error.detail = std::string(named->notation);
        return error;
    }
    // Larger than Life: R<range>,C<states>,…
    if (Lower(core.front()) == 'r' && core.size() > 1 && IsDigit(core[1])) {
        return MakeError(TRuleErrorCode::Neighbourhood, rule, 0, "R");
    }
    if (LooksLikeName(core)) {
        return MakeError(TRuleErrorCode::UnknownName, rule, 0);
    }
    return RuleReader(rule).Read(core);
}

namespace {

// The text from the colon on, or nothing.
std::string_view TopologyPart(std::string_view text) {
    const std::string_view rule = Trimmed(text);
    const std::size_t colon = rule.find(':');
    return colon == std::string_view::npos ? std::string_view() : rule.substr(colon);
}

} // namespace

bool NamesBoardTopology(std::string_view text) {
    const std::string_view topology = TopologyPart(text);
    return EqualsIgnoringCase(topology, kBoardTopology) || EqualsIgnoringCase(topology, kTorusTopology);
}

TForeignTopology ForeignTopologyOf(std::string_view detail) {
    if (detail.empty()) return TForeignTopology::Unknown;
    switch (Lower(detail.front())) {
    case 'p':
        return TForeignTopology::PlaneOfOtherSize;
    case 't':
        return detail.find_first_of("+-") == std::string_view::npos ? TForeignTopology::TorusOfOtherSize
                                                                    : TForeignTopology::ShiftedTorus;
    case 'k':
        return TForeignTopology::KleinBottle;
    case 'c':
        return TForeignTopology::CrossSurface;
    case 's':
        return TForeignTopology::Sphere;
    default:
        return TForeignTopology::Unknown;
    }
}

TTopology RuleTopology(std::string_view text) {
    return EqualsIgnoringCase(TopologyPart(text), kTorusTopology) ? TTopology::Torus : TTopology::Wall;
}

std::optional<TTopology> SuffixTopology(std::string_view text) {
    return NamesBoardTopology(text) ? std::optional(RuleTopology(text)) : std::nullopt;
}

std::string FormatRule(const TRuleTable& rules) {
    std::string birth = "B";
    std::string survival = "/S";
    for (std::size_t n = 0; n < rules.size(); ++n) {
        const char digit = static_cast<char>('0' + n);
        if (rules[n] == ruleBirth) birth += digit;
        if (rules[n] == ruleBirth || rules[n] == ruleKeep) survival += digit;
    }
    return birth + survival;
}

std::string StoredRuleCodes(const TRuleTable& rules) {
    std::string codes;
    for (const std::int32_t code : rules) {
        if (!codes.empty()) codes += ' ';
        codes += std::to_string(code);
    }
    return codes;
}

bool HasOnlyKnownCodes(const TRuleTable& rules) {
    return std::all_of(rules.begin(), rules.end(),
                       [](std::int32_t code) { return code >= ruleBirth && code <= ruleDeath; });
}

TRuleTable NormalisedRules(const TRuleTable& rules) {
    TRuleTable normal = rules;
    for (std::int32_t& code : normal) {
        if (code != ruleBirth && code != ruleKeep) code = ruleDeath;
    }
    return normal;
}
