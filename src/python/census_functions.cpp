// SPDX-License-Identifier: GPL-3.0-or-later
#include "python/census_functions.h"

#include <pybind11/stl.h>

#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "census/census_run.h"
#include "engine/rule_number.h"
#include "census/soup.h"
#include "census/soup_objects.h"
#include "engine/fate.h"
#include "engine/game.h"
#include "engine/rule_notation.h"
#include "options/census_options.h"
#include "python/integer_argument.h"
#include "python/python_board.h"
#include "python/python_errors.h"
#include "python/rule_argument.h"

namespace py = pybind11;

namespace {

// Gives Python the census's soups in two ways: one call puts a single soup on a new board, the
// other runs a list of soups to their fates and returns a dict for each. Python arguments become
// C++ values, and bad ones raise, while the GIL is held; the run then works on those values alone
// with the GIL released, and the dicts are built once it is held again. Each census call makes its
// own runner and leaves the unit's thumbnail out of its answer.
std::unique_ptr<TPythonBoard> Soup(const std::string& root, std::int64_t index, const py::object& rule,
                                   const py::object& topology) {
    if (index < 0) RaiseValueError("a soup's index is 0 or more, not " + std::to_string(index));
    auto game = std::make_unique<TGame>();
    game->board = *MakeSoup(root, index, RuleArgument(rule));
    // The rule goes in as well, so that with topology None a suffix such as :T96,96 can still name
    // the torus.
    game->topology = TopologyArgument(topology, rule);
    return std::make_unique<TPythonBoard>(std::move(game));
}

// One row of the census's soups table.
py::dict SoupRow(std::int32_t rule, const std::string& root, std::int64_t soup, const TSoupFate& fate) {
    // Without a repeat there is no transient, period or final cycle, so those columns become None.
    // Zero would not do as a mark, since a soup that starts on its cycle has T = 0.
    const bool none = fate.kind == TFateKind::None;
    py::dict row;
    row["rule"] = rule;
    row["root"] = root;
    row["soup"] = soup;
    row["fate"] = FateName(fate.kind);
    row["transient"] = none ? py::object(py::none()) : py::object(py::int_(fate.transient));
    row["period"] = none ? py::object(py::none()) : py::object(py::int_(fate.period));
    row["population"] = fate.population;
    row["min_population"] = fate.minPopulation;
    row["max_population"] = fate.maxPopulation;
    row["generations"] = fate.generations;
    row["objects"] = none ? py::object(py::none()) : py::object(py::int_(ObjectTotal(fate.objects)));
    py::list kinds;
    for (const TSoupObjectCount& kind : fate.objects) {
        py::dict item;
        item["name"] = kind.name;
        item["count"] = kind.count;
        item["held_by_wall"] = kind.heldByWall;
        kinds.append(item);
    }
    row["kinds"] = kinds;
    return row;
}

py::list Census(const py::object& rule, const py::iterable& soups, const std::string& root, std::int64_t maxGens,
                const py::object& topology) {
    const TTopology world = TopologyArgument(topology, rule);
    if (maxGens < 0 || maxGens > TSoupRunner::kMostGenerations) {
        RaiseValueError("max_gens must be from 0 to " + std::to_string(TSoupRunner::kMostGenerations) + ", not " +
                        std::to_string(maxGens));
    }
    TCensusUnit unit;
    unit.rule = RuleNumber(RuleArgument(rule));
    unit.root = root;
    // Iterating runs Python code, so it has to happen before the GIL is released. The iterable is
    // walked once into a vector, which lets a generator work and keeps the indices for the rows
    // below.
    unit.soups = SoupIndices(soups);
    // Declared outside the block to outlive it; leaving the block takes the GIL back, also when
    // RunUnit throws.
    TUnitResult result;
    {
        py::gil_scoped_release release;
        TSoupRunner runner(maxGens, world);
        result = RunUnit(unit, runner);
    }
    py::list rows;
    for (std::size_t i = 0; i < unit.soups.size(); ++i) {
        // Fates are paired with soups by position, so RunUnit must give one per index in the order
        // of unit.soups. An index given twice gets two rows.
        rows.append(SoupRow(unit.rule, root, unit.soups[i], result.fates[i]));
    }
    return rows;
}

} // namespace

void DefineCensusFunctions(py::module_& module) {
    module.def("soup", &Soup, py::arg("root"), py::arg("index"), py::arg("rule") = "B3/S23",
               py::arg("topology") = py::none(),
               R"(Soup `index` (0 or more) of seed `root` on a new board under `rule`: the
32 x 32 square at x, y 32 to 63 filled from SHA-256 of "root:index" and three
digests of digests, as the census makes its soups. Returns a Board.)");
    // The default is read from the same text as the command line's. Python's range leaves out its
    // end, hence last + 1: soups 0 to 9 become range(0, 10).
    const auto [first, last] = ParseRange("--soups", kDefaultSoups, 0, kMostSoupIndex);
    module.def("census", &Census, py::arg("rule"),
               py::arg("soups") = py::module_::import("builtins").attr("range")(first, last + 1), py::arg("root") = "r",
               py::arg("max_gens") = kDefaultCensusMaxGens, py::arg("topology") = py::none(),
               R"(The census's fate of each soup of `root` under `rule`, to its first repeated
state or to max_gens (at most 10^7), with the GIL released. Returns a list of
dicts, one per soup in the order given, with the columns of the census
database's soups table: rule (its number 0 to 19682), root, soup, fate,
transient, period (None for "none"), population, min_population,
max_population and generations (T + P, or max_gens for "none"), then the
objects of the final cycle as census --json gives them: objects, how many
(None for "none"), and kinds, a list of dicts with name (apgcode), count and
held_by_wall, most common first.)");
}
