// SPDX-License-Identifier: GPL-3.0-or-later
#include "python/rule_argument.h"

#include <algorithm>
#include <string>
#include <vector>

#include "engine/rule_input.h"
#include "engine/rule_notation.h"
#include "engine/rule_number.h"
#include "english/error_text.h"
#include "python/integer_argument.h"
#include "python/python_errors.h"

namespace py = pybind11;

namespace {

TRuleTable FromCodes(const std::vector<long long>& codes, const std::string& shown) {
    const bool known = std::all_of(codes.begin(), codes.end(), [](long long code) { return code >= 0 && code <= 2; });
    if (codes.size() != kRuleCount || !known) {
        RaiseValueError(shown + ": a rule's codes are nine, for neighbour counts 0 to 8, each 0 (birth), 1 (keep) "
                                "or 2 (death)");
    }
    TRuleTable rules{};
    std::copy(codes.begin(), codes.end(), rules.begin());
    return rules;
}

} // namespace

TRuleTable RuleArgument(const py::handle& rule) {
    if (py::isinstance<py::str>(rule)) {
        const std::string text = rule.cast<std::string>();
        // Nine digits are codes, with the codes' own message for a wrong one.
        const bool digits = std::all_of(text.begin(), text.end(), [](char c) { return c >= '0' && c <= '9'; });
        if (text.size() == kRuleCount && digits) {
            std::vector<long long> codes;
            for (const char c : text) codes.push_back(c - '0');
            return FromCodes(codes, text);
        }
        const auto rules = ParseRuleInput(text);
        if (!rules) RaiseValueError(DescribeRuleError(rules.error()));
        return *rules;
    }
    // A numpy array has __index__ too, but is a sequence of codes.
    if (PyIndex_Check(rule.ptr()) && !PySequence_Check(rule.ptr()) && !py::isinstance<py::bool_>(rule)) {
        const TIntegerArgument number = IntegerArgument(rule, "rule numbers");
        if (!number.value || *number.value < 0 || *number.value >= kRuleNumbers) {
            RaiseValueError(number.text + ": rule numbers go from 0 to " + std::to_string(kRuleNumbers - 1));
        }
        return RuleOfNumber(static_cast<std::int32_t>(*number.value));
    }
    if (py::isinstance<py::sequence>(rule)) {
        const std::string shown = py::repr(rule).cast<std::string>();
        std::vector<long long> codes;
        for (const py::handle code : rule) {
            // A code too large for 64 bits is as unknown as 3.
            codes.push_back(IntegerArgument(code, "a rule's codes").value.value_or(-1));
        }
        return FromCodes(codes, shown);
    }
    throw py::type_error("a rule is B/S text such as \"B3/S23\" or a name such as \"Day & Night\", nine codes such as "
                         "[2, 2, 1, 0, 2, 2, 2, 2, 2], or a rule number");
}

std::optional<TTopology> RuleSuffixTopology(const py::handle& rule) {
    return py::isinstance<py::str>(rule) ? SuffixTopology(rule.cast<std::string>()) : std::nullopt;
}

// "wall" or "torus"; None: the one a rule text's suffix names (:T96,96), or
// the wall. A topology its rule's suffix contradicts is refused.
TTopology TopologyArgument(const py::object& topology, const py::object& rule) {
    const std::optional<TTopology> named = RuleSuffixTopology(rule);
    const bool ruleNames = named.has_value();
    const TTopology ofRule = named.value_or(TTopology::Wall);
    if (topology.is_none()) return ofRule;
    if (!py::isinstance<py::str>(topology)) {
        throw py::type_error("topology must be \"wall\" or \"torus\", not " +
                             py::str(py::type::of(topology).attr("__name__")).cast<std::string>());
    }
    const std::string name = topology.cast<std::string>();
    const std::optional<TTopology> given = TopologyOfName(name);
    if (!given) RaiseValueError("topology must be \"wall\" or \"torus\", not \"" + name + "\"");
    if (ruleNames && *given != ofRule) {
        RaiseValueError("topology \"" + name + "\" contradicts the rule's suffix " +
                        std::string(TopologySuffix(ofRule)));
    }
    return *given;
}
