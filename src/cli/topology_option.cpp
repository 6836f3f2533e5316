// SPDX-License-Identifier: GPL-3.0-or-later
#include "cli/topology_option.h"

#include "engine/rule_notation.h"
#include "options/command_error.h"

// Registers --topology with the parser and later settles it against the rule's suffix and a
// fallback. Add has to run before the command line is parsed, because Resolve reads the count and
// text the parser left behind.
void TTopologyOption::Add(CLI::App& command) {
    option = command
                 .add_option("--topology", name,
                             "wall: the cells beyond the edges are dead (default); torus: the edges join, left to "
                             "right and top to bottom. A rule ending in :T96,96 says torus too")
                 ->type_name("TOPOLOGY")
                 ->check(CLI::IsMember({"wall", "torus"}));
}

TTopology TTopologyOption::Resolve(const std::string* ruleText, TTopology fallback) const {
    const bool ruleNames = ruleText != nullptr && NamesBoardTopology(*ruleText);
    const TTopology ofRule = ruleNames ? RuleTopology(*ruleText) : fallback;
    if (option == nullptr || option->count() == 0) return ofRule;
    // The check in Add lets only wall and torus through, and the dereference relies on that.
    const TTopology given = *TopologyOfName(name);
    // With a rule ending in :T96,96, torus passes and wall is refused.
    if (ruleNames && given != ofRule) {
        FailUsage("--topology " + name + " contradicts the rule's suffix " + std::string(TopologySuffix(ofRule)) +
                  "; give one or make them agree");
    }
    return given;
}
