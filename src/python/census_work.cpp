// SPDX-License-Identifier: GPL-3.0-or-later
#include "python/census_work.h"

#include <pybind11/stl.h>

#include <memory>
#include <string>
#include <tuple>
#include <vector>

#include "census/census_database.h"
#include "census/census_run.h"
#include "engine/rule_number.h"
#include "options/census_options.h"
#include "options/command_error.h"
#include "engine/fate.h"
#include "engine/topology.h"
#include "python/integer_argument.h"
#include "python/python_errors.h"
#include "python/rule_argument.h"

namespace py = pybind11;

namespace {

// Lets a Python program spread a census over workers: the options are read into rule numbers and a
// soup range, each unit is run into plain tuples and bytes, and those go back through
// CensusDatabase into storage. FateRow and SoupFate are the two ends of that trip and must agree
// on the order of the tuple's fields. A caller begins a transaction, adds its units and commits.
// Runners are kept per thread, while the database is an object the caller holds. Arguments are
// checked before work starts, and census and option errors surface as ValueError.
void CheckMaxGens(std::int64_t maxGens) {
    if (maxGens < 0 || maxGens > TSoupRunner::kMostGenerations) {
        RaiseValueError("max_gens must be from 0 to " + std::to_string(TSoupRunner::kMostGenerations) + ", not " +
                        std::to_string(maxGens));
    }
}

// Takes 64 bits so that a number too big for the census's 32-bit rule still gets this message
// instead of being narrowed first. The count itself is refused: with rules 0 to 19682, 19683 is
// the first one out of range.
void CheckRule(std::int64_t rule) {
    if (rule < 0 || rule >= kRuleNumbers) {
        RaiseValueError(std::to_string(rule) + ": rule numbers go from 0 to " + std::to_string(kRuleNumbers - 1));
    }
}

TCensusUnit Unit(std::int64_t rule, const std::string& root, const py::iterable& soups) {
    CheckRule(rule);
    // The cast loses nothing, since CheckRule has already bounded the number. SoupIndices runs the
    // caller's iterator, so this needs the GIL.
    return {static_cast<std::int32_t>(rule), root, SoupIndices(soups)};
}

// (name, held_by_wall, count): a soup_objects row after (rule, root, soup).
using TObjectRow = std::tuple<std::string, bool, std::int32_t>;

// (fate, transient, period, population, min_population, max_population,
// generations): the soups table's columns after (rule, root, soup), then
// the soup's objects, most common first.
using TFateRow = std::tuple<std::string, py::object, py::object, std::int32_t, std::int32_t, std::int32_t, std::int64_t,
                            std::vector<TObjectRow>>;

// Flattens a fate into standard Python values, so that it can be pickled from a worker to the
// process that holds the database. A blinker's fate would start ("oscillates", 0, 2, 3, 3, 3,
// ...); with no repeat found, the second and third fields are None.
TFateRow FateRow(const TSoupFate& fate) {
    const bool none = fate.kind == TFateKind::None;
    std::vector<TObjectRow> objects;
    for (const TSoupObjectCount& kind : fate.objects) objects.emplace_back(kind.name, kind.heldByWall, kind.count);
    return {FateName(fate.kind),
            none ? py::object(py::none()) : py::object(py::int_(fate.transient)),
            none ? py::object(py::none()) : py::object(py::int_(fate.period)),
            fate.population,
            fate.minPopulation,
            fate.maxPopulation,
            fate.generations,
            std::move(objects)};
}

// Undoes FateRow for a tuple that has come back from Python. The name is checked first because it
// decides whether the transient and period are there to be read.
TSoupFate SoupFate(const TFateRow& row) {
    TSoupFate fate;
    const auto kind = FateOfName(std::get<0>(row));
    if (!kind) RaiseValueError(std::get<0>(row) + ": a fate is dies, still, oscillates or none");
    fate.kind = *kind;
    // For "none" both fields hold None, which a cast to an integer would refuse; the fate then
    // keeps its default transient and period.
    if (fate.kind != TFateKind::None) {
        fate.transient = std::get<1>(row).cast<std::int64_t>();
        fate.period = std::get<2>(row).cast<std::int64_t>();
    }
    fate.population = std::get<3>(row);
    fate.minPopulation = std::get<4>(row);
    fate.maxPopulation = std::get<5>(row);
    fate.generations = std::get<6>(row);
    // The objects keep the order they arrive in; nothing here sorts them again by count.
    for (const auto& [name, held, count] : std::get<7>(row)) fate.objects.push_back({name, held, count});
    return fate;
}

// A worker process runs unit after unit on one thread: its runner, and the
// memory that runner grew, is kept for the next unit with the same cap.
TSoupRunner& Runner(std::int64_t maxGens, TTopology topology) {
    // One runner per thread, so no lock is needed even though RunCensusUnit calls this with the
    // GIL released. It lives until the thread ends or asks for another cap or topology.
    thread_local std::unique_ptr<TSoupRunner> runner;
    // The topology has to match as well as the cap, since both are fixed when a runner is made.
    // Units with caps 1000, 1000 and 2000 build two runners: the second unit reuses the first's,
    // and the third replaces it, which ends any reference to the old one.
    if (!runner || runner->MaxGens() != maxGens || runner->Topology() != topology) {
        runner = std::make_unique<TSoupRunner>(maxGens, topology);
    }
    return *runner;
}

// Works in three stages: Python arguments into C++ values, the run without the GIL, then the
// results into Python objects. No Python object may be touched in the middle stage.
py::tuple RunCensusUnit(std::int64_t rule, const std::string& root, const py::iterable& soups, std::int64_t maxGens,
                        const py::object& topology) {
    CheckMaxGens(maxGens);
    // The rule is a bare number here and can carry no suffix, so none is passed to take a topology
    // from.
    const TTopology world = TopologyArgument(topology, py::none());
    const TCensusUnit unit = Unit(rule, root, soups);
    TUnitResult result;
    {
        py::gil_scoped_release release;
        // Runner is called inside the block, so building a new runner also leaves other Python
        // threads free to go on.
        result = RunUnit(unit, Runner(maxGens, world));
    }
    py::list fates;
    for (const TSoupFate& fate : result.fates) fates.append(py::cast(FateRow(fate)));
    // py::bytes copies the thumbnail, which is needed because result is gone once the function
    // returns.
    const py::bytes thumbnail(reinterpret_cast<const char*>(result.thumbnail.data()), result.thumbnail.size());
    return py::make_tuple(fates, thumbnail);
}

// Reading the options with the command line's own parser keeps both programs to one syntax. The
// soups come back as an inclusive pair rather than a list, so a long range costs nothing here.
py::tuple CensusSelection(const std::string& rules, const std::string& soups, const std::string& root) {
    try {
        const TCensusSelection selection = ParseCensusSelection(rules, soups, root);
        return py::make_tuple(selection.rules, selection.first, selection.last);
    } catch (const TCommandError& error) {
        RaiseValueError(error.what());
    }
}

// Census errors as ValueError, worded as zoltemia-cli words them.
template <typename F> auto Guarded(F&& work) {
    try {
        // The return type is deduced from the callback, so the same wrapper serves calls that
        // return a value and calls that return nothing. Exceptions other than TCensusError pass
        // through unchanged.
        return work();
    } catch (const TCensusError& error) {
        RaiseValueError(DescribeCensusError(error));
    }
}

// Converts and checks the whole unit before the database is touched, so a wrong count, an unknown
// fate name or a thumbnail of the wrong size raises without any of the unit having been written.
void Add(TCensusDatabase& database, std::int64_t rule, const std::string& root, const py::iterable& soups,
         const std::vector<TFateRow>& fates, const py::bytes& thumbnail) {
    const TCensusUnit unit = Unit(rule, root, soups);
    TUnitResult result;
    // Fates carry no soup index of their own; position alone ties them to the soups, so the counts
    // must agree.
    if (fates.size() != unit.soups.size()) RaiseValueError("one fate a soup is needed");
    for (const TFateRow& row : fates) result.fates.push_back(SoupFate(row));
    const std::string bytes = thumbnail;
    // The copy below writes into storage of fixed size and does no check itself, so the length has
    // to be exact here.
    if (bytes.size() != kThumbnailBytes) {
        RaiseValueError("a thumbnail is " + std::to_string(kThumbnailBytes) + " bytes, not " +
                        std::to_string(bytes.size()));
    }
    std::copy(bytes.begin(), bytes.end(), result.thumbnail.begin());
    Guarded([&] { database.Add(unit, result); });
}

} // namespace

void DefineCensusWork(py::module_& module) {
    // zoltemia-cli census's defaults, limits and exit statuses, for
    // zoltemia-census to offer the same.
    module.attr("CENSUS_DEFAULT_RULES") = kDefaultRuleSelection;
    // Still the option's text, for census_selection to read.
    module.attr("CENSUS_DEFAULT_SOUPS") = kDefaultSoups;
    module.attr("CENSUS_DEFAULT_ROOT") = kDefaultSoupRoot;
    module.attr("CENSUS_DEFAULT_MAX_GENS") = kDefaultCensusMaxGens;
    // --topology's choices, the wall (a board file's) first and the default.
    module.attr("TOPOLOGIES") = py::make_tuple(TopologyName(TTopology::Wall), TopologyName(TTopology::Torus));
    module.attr("MOST_GENERATIONS") = TSoupRunner::kMostGenerations;
    // A count, so the highest valid rule number is one less.
    module.attr("RULE_NUMBERS") = kRuleNumbers;
    module.attr("EXIT_SUCCESS") = kExitSuccess;
    module.attr("EXIT_BAD_INPUT") = kExitBadInput;
    module.attr("EXIT_USAGE") = kExitUsage;
    module.attr("EXIT_INTERRUPTED") = kExitInterrupted;
    module.def("run_census_unit", &RunCensusUnit, py::arg("rule"), py::arg("root"), py::arg("soups"),
               py::arg("max_gens"), py::arg("topology") = "wall",
               R"(One unit of census work: soups of `root` under rule number `rule`, as
zoltemia-cli census runs them, with the GIL released. Returns (fates,
thumbnail): one tuple per soup, (fate, transient, period, population,
min_population, max_population, generations, objects), where objects lists
(name, held_by_wall, count) of each kind of object in the soup's final cycle,
most common first (none for "none"), and the 1152 bytes of the first
soup's board at T (or at max_gens). Each thread keeps its runner's memory for
the next unit with the same max_gens.)");
    module.def("census_selection", &CensusSelection, py::arg("rules"), py::arg("soups"), py::arg("root"),
               R"(Reads --rules, --soups and --root as zoltemia-cli census does. Returns (rule
numbers, first soup, last soup); a bad option raises ValueError with the CLI's
message.)");
    py::class_<TCensusDatabase>(module, "CensusDatabase",
                                R"(A census database (SQLite, schema_version 2), written as zoltemia-cli census
writes it: a unit's soup rows with their objects and its rule's rules row go
in one transaction, soups already stored are kept. Errors are ValueError with
the CLI's message; a census of schema_version 1, from before objects were
counted, is refused (zoltemia-cli merge gives it its objects).

CensusDatabase(path, max_gens, topology="wall"): opens the census at path, or
creates it where there is no file or an empty one; a census with another
max_gens or topology is refused.)")
        .def(py::init([](const std::string& path, std::int64_t maxGens, const py::object& topology) {
                 // Checked before the database is opened, so a bad max_gens does not leave a new
                 // census file behind.
                 CheckMaxGens(maxGens);
                 const TTopology world = TopologyArgument(topology, py::none());
                 // The unique_ptr passes through Guarded to pybind11, which then owns the
                 // database; a failed open becomes ValueError and no Python object is made.
                 return Guarded(
                     [&] { return std::make_unique<TCensusDatabase>(path, maxGens, ZOLTEMIA_VERSION, world); });
             }),
             py::arg("path"), py::arg("max_gens"), py::arg("topology") = "wall")
        .def_property_readonly("path", &TCensusDatabase::Path)
        .def_property_readonly("max_gens", &TCensusDatabase::MaxGens)
        .def_property_readonly("topology",
                               [](const TCensusDatabase& database) { return TopologyName(database.Topology()); })
        .def(
            "stored_soups",
            [](TCensusDatabase& database, std::int64_t rule, const std::string& root, std::int64_t first,
               std::int64_t last) {
                CheckRule(rule);
                // The GIL stays held during the database's calls, unlike during a unit's run, so
                // other Python threads wait until the call returns.
                return Guarded(
                    [&] { return database.StoredSoups(static_cast<std::int32_t>(rule), root, first, last); });
            },
            py::arg("rule"), py::arg("root"), py::arg("first"), py::arg("last"),
            "The soups first..last of root stored for rule number `rule`, ascending.")
        .def(
            "begin", [](TCensusDatabase& database) { Guarded([&] { database.Begin(); }); }, "Opens a transaction.")
        .def("add", &Add, py::arg("rule"), py::arg("root"), py::arg("soups"), py::arg("fates"), py::arg("thumbnail"),
             "In the open transaction: a unit's soup rows, as run_census_unit gave them, then its rule's rules row.")
        .def(
            "commit", [](TCensusDatabase& database) { Guarded([&] { database.Commit(); }); },
            "Commits the open transaction.")
        .def_static(
            "merge",
            [](const std::vector<std::string>& inputs, const std::string& output) {
                // Of no census there is no max_gens to give the merged one.
                if (inputs.empty()) RaiseValueError("merge needs one census database or more");
                Guarded([&] { TCensusDatabase::Merge(inputs, output, ZOLTEMIA_VERSION); });
            },
            py::arg("inputs"), py::arg("output"), "Merges censuses into a new one at output, as zoltemia-cli merge.");
}
