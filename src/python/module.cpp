// SPDX-License-Identifier: GPL-3.0-or-later
// The module `zoltemia`: boards, steps, fates and board files from Python, on
// the same core library as the window and zoltemia-cli.
#include <pybind11/numpy.h>
#include <pybind11/pybind11.h>
#include <pybind11/stl.h>
#include <pybind11/stl/filesystem.h>

#include <memory>
#include <optional>
#include <sstream>
#include <utility>

#include "engine/fate.h"
#include "engine/fate_analysis.h"
#include "engine/game.h"
#include "engine/rule_notation.h"
#include "engine/topology.h"
#include "python/board_files.h"
#ifdef ZOLTEMIA_BOARD_PNG
#include "python/board_png.h"
#endif
#include "python/census_functions.h"
#include "python/census_work.h"
#include "python/object_class.h"
#include "python/python_board.h"
#include "python/python_errors.h"
#include "python/rule_argument.h"

namespace py = pybind11;

namespace {

// T and P as analyse --json gives them: null (None) when no repeat was found.
py::object FateNumber(const TFateAnalysis& analysis, std::int64_t value) {
    // The kind decides, not the number, because 0 is a real transient: a still life has T = 0 and
    // P = 1.
    if (analysis.fate.kind == TFateKind::None) return py::none();
    return py::int_(value);
}

// Serves both to_dict and repr, so the two show the same fields. A Python dict keeps insertion
// order, so the order of these lines is the order a reader sees.
py::dict FateDict(const TFateAnalysis& analysis) {
    py::dict fields;
    fields["fate"] = FateName(analysis.fate.kind);
    fields["transient"] = FateNumber(analysis, analysis.fate.transient);
    fields["period"] = FateNumber(analysis, analysis.fate.period);
    fields["population"] = analysis.population;
    fields["min_population"] = analysis.minPopulation;
    fields["max_population"] = analysis.maxPopulation;
    fields["generations"] = analysis.generations;
    return fields;
}

std::string BoardRepr(const TPythonBoard& board) {
    std::ostringstream text;
    // The wall goes unmentioned and only a torus is named. A lone glider on a new board reads
    // <zoltemia.Board B3/S23, generation 0, population 5>.
    text << "<zoltemia.Board " << board.Rule() << (board.Topology() == TTopology::Torus ? " on the torus" : "")
         << ", generation " << board.Generation() << ", population " << board.Population() << ">";
    return text.str();
}

// Builds a complete game before any Python object exists, so when the rule or the file raises, the
// half-filled game is freed and the caller gets no board.
std::unique_ptr<TPythonBoard> Load(const std::filesystem::path& path, const std::optional<std::string>& format,
                                   const py::object& rule) {
    // An empty optional lets the file's own rule stand. A given rule is read first, so a bad one
    // raises before the file is opened.
    const std::optional<TRuleTable> rules = rule.is_none() ? std::nullopt : std::optional(RuleArgument(rule));
    auto game = std::make_unique<TGame>();
    const TTopology ofFile = LoadBoardFile(path, format, rules, game->board);
    // A suffix on the given rule wins over the file: "B3/S23:T96,96" makes a torus of any file,
    // while plain "B3/S23" keeps the topology the file named.
    game->topology = RuleSuffixTopology(rule).value_or(ofFile);
    return std::make_unique<TPythonBoard>(std::move(game));
}

// Fate gets no constructor and only read-only properties, so Python code can obtain one from a
// board but neither make nor change one.
void DefineFate(py::module_& module) {
    py::class_<TFateAnalysis>(module, "Fate", R"(Where a board ends up, as `zoltemia-cli analyse --json` tells it.

A state is every cell's value, not the generation counter; a repeat is only
reported after the two states have been compared in full.)")
        .def_property_readonly(
            "fate", [](const TFateAnalysis& analysis) { return FateName(analysis.fate.kind); },
            "\"dies\", \"still\", \"oscillates\", or \"none\" when no state repeats within max_gens.")
        .def_property_readonly(
            "transient", [](const TFateAnalysis& analysis) { return FateNumber(analysis, analysis.fate.transient); },
            "T: the first generation of the cycle; None for \"none\".")
        .def_property_readonly(
            "period", [](const TFateAnalysis& analysis) { return FateNumber(analysis, analysis.fate.period); },
            "P: the least period (1 for \"dies\" and \"still\"); None for \"none\".")
        .def_readonly("population", &TFateAnalysis::population,
                      "The population at T, or at the last generation examined for \"none\".")
        .def_readonly("min_population", &TFateAnalysis::minPopulation,
                      "The least population over generations 0 to T + P (all examined for \"none\").")
        .def_readonly("max_population", &TFateAnalysis::maxPopulation, "The greatest, over the same generations.")
        .def_readonly("generations", &TFateAnalysis::generations, "How many generations were examined.")
        .def_property_readonly(
            "populations",
            [](const TFateAnalysis& analysis) {
                // Given no base object, py::array_t copies the numbers, so the array stays valid
                // after the Fate is gone and writing to it does not alter the Fate. Each access
                // makes a new copy, so a loop should fetch it once.
                return py::array_t<std::int32_t>(static_cast<py::ssize_t>(analysis.populations.size()),
                                                 analysis.populations.data());
            },
            "The population of each generation examined, from generation 0, as a numpy array.")
        .def("to_dict", &FateDict, "The fields of one line of `zoltemia-cli analyse --json`, without \"file\".")
        .def("__repr__", [](const TFateAnalysis& analysis) {
            // The dict holds no populations, so the text stays short even after millions of
            // generations.
            return "zoltemia.Fate(" + py::repr(FateDict(analysis)).cast<std::string>() + ")";
        });
}

// Binds Board. Rule and topology arguments go through RuleArgument and TopologyArgument here, so
// the setters receive values that have already been read and the messages match those of the
// module's other functions.
void DefineBoard(py::module_& module) {
    // No holder is named, so pybind11 uses std::unique_ptr, the type in which Load and soup() hand
    // over their boards; Python takes ownership without a copy.
    py::class_<TPythonBoard>(module, "Board", R"(A 96 x 96 board with its rule and generation, as a board file holds it.

Board(cells=None, rule="B3/S23")

cells: anything numpy reads as a (96, 96) int array, indexed [x, y] (x the
column, y the row) as in the board file; only the value 1 is alive, other
values act as dead and are kept. None gives an empty board.
rule: B/S text ("B3/S23", "b3s23", "23/3", "Life") or the nine codes for
neighbour counts 0 to 8, 0 birth, 1 keep, 2 death ([2, 2, 1, 0, 2, 2, 2, 2, 2]
or "221022222"), or the census's rule number (0 to 19682, the codes read in
base 3: B3/S23 is 18467). A rule the board cannot express raises ValueError
with the reason zoltemia-cli gives.
topology: "wall" (the cells beyond the edges are dead) or "torus" (the edges
join); None gives the one a rule's suffix names (:T96,96), or the wall.)")
        .def(py::init([](const py::object& cells, const py::object& rule, const py::object& topology) {
                 // The rule is read twice, once for its codes and once for a suffix that may
                 // supply the topology when none is given. C++ leaves the order of these calls
                 // open, so with both arguments bad either error may come first.
                 return TPythonBoard::FromCells(cells, RuleArgument(rule), TopologyArgument(topology, rule));
             }),
             py::arg("cells") = py::none(), py::arg("rule") = "B3/S23", py::arg("topology") = py::none())
        .def_property("cells", &TPythonBoard::Cells, &TPythonBoard::SetCells,
                      "The cells as a new (96, 96) int32 numpy array indexed [x, y]; assign an array to replace them.")
        .def_property_readonly("generation", &TPythonBoard::Generation,
                               "The generation counter (32 bits; it wraps as the window's does).")
        .def_property_readonly("population", &TPythonBoard::Population, "How many cells hold 1.")
        .def_property(
            "rule", &TPythonBoard::Rule,
            [](TPythonBoard& board, const py::object& rule) {
                // A rule that RuleArgument refuses raises before the board is changed. Unlike in
                // the constructor, a rule without a suffix leaves the topology alone: a torus
                // board given "B3/S23" stays a torus.
                board.SetRule(RuleArgument(rule));
                // A suffix sets the topology as Board(rule=...) takes it.
                if (const std::optional<TTopology> topology = RuleSuffixTopology(rule)) board.SetTopology(*topology);
            },
            "The rule in B/S notation, \"B3/S23\"; assign B/S text or nine codes to change it, with Golly's "
            "suffix :T96,96 (or :P96,96) to set the topology too.")
        .def_property(
            "topology", [](const TPythonBoard& board) { return TopologyName(board.Topology()); },
            [](TPythonBoard& board, const py::object& topology) {
                // The board's present rule is not consulted: none is passed, so no suffix can
                // supply a topology here.
                board.SetTopology(TopologyArgument(topology, py::none()));
            },
            "\"wall\": the cells beyond the edges are dead; \"torus\": the edges join, left to right and top to "
            "bottom. Assign either to change it.")
        .def_property_readonly(
            "codes", [](const TPythonBoard& board) { return py::tuple(py::cast(board.Codes())); },
            "The nine rule codes for neighbour counts 0 to 8, as stored: 0 birth, 1 keep, 2 death (a board file "
            "may hold others, which act as death).")
        .def("step", &TPythonBoard::Step, py::arg("n") = 1,
             R"(Advances n generations (0 to 10^18) exactly as `zoltemia-cli run -n n`: once
the board repeats a state whole cycles are skipped. The GIL is released while
it steps, so other Python threads run meanwhile.)")
        .def("fate", &TPythonBoard::Fate, py::arg("max_gens") = kDefaultFateBudget,
             R"(Where the board ends up from its current cells, looking for a repeat among
generations 0 to max_gens (at most 10^7), as `zoltemia-cli analyse
--max-gens`. Returns a Fate. The GIL is released meanwhile.)")
        .def("objects", &TPythonBoard::Objects, py::arg("max_gens") = kDefaultFateBudget,
             R"(What the board's cycle is made of, as `zoltemia-cli identify --max-gens`: a
list of Object, ordered by their first cell column by column, in the first
state of the cycle (generation T from the current cells). An empty list when
the board dies, and also when no state repeats within max_gens: a board with
no cycle yet has no objects (fate() tells the two apart). The GIL is released
meanwhile.)")
        .def(
            "save",
            [](const TPythonBoard& board, const std::filesystem::path& path, const std::optional<std::string>& format) {
                // SaveBoardFile releases the GIL while it writes and reads the board again
                // afterwards for its loss warnings. The snapshot gives both readings the same
                // cells, even if another Python thread steps the board meanwhile.
                SaveBoardFile(board.Snapshot(), board.Topology(), path, format);
            },
            py::arg("path"), py::arg("format") = py::none(),
            R"(Writes the board to path as `zoltemia-cli convert` would: a board file
(.lfd), RLE (.rle) or plaintext (.cells), told by the extension or by format
("lfd", "rle", "cells"). The file is replaced all or nothing. What the format
cannot hold is warned about (UserWarning); a refused write raises an OSError
subclass (PermissionError, FileNotFoundError, ...).)")
#ifdef ZOLTEMIA_BOARD_PNG
        .def(
            "_repr_png_", [](const TPythonBoard& board) { return py::bytes(BoardPng(board.Snapshot())); },
            "The PNG bytes of the window's 481 x 481 picture of the board, which a notebook shows.")
#endif
        .def("__repr__", &BoardRepr);
}

} // namespace

// The name given here becomes the init function Python looks up on import, so it has to match the
// name of the built extension file.
PYBIND11_MODULE(zoltemia, module) {
    module.doc() = R"(ゾルテミア: a life-like cellular automaton on a bounded 96 x 96 board.

Board holds a board; load() reads board files (.lfd) and the patterns the life
community exchanges (.rle, .cells). Errors are ValueError for bad data and
OSError subclasses for files, with the messages of zoltemia-cli.)";
    // The same version string is handed to the census database when one is opened or merged.
    module.attr("__version__") = ZOLTEMIA_VERSION;
    // Fate comes before Board, and Board before the functions that return one, because pybind11
    // writes each signature into the docstring as it is defined; a class not yet registered would
    // show there under its C++ name.
    DefineFate(module);
    DefineObject(module);
    DefineBoard(module);
    DefineCensusFunctions(module);
    DefineCensusWork(module);
    // The rule defaults to None and not to "B3/S23" as in Board and soup, since any given rule
    // would replace the one in the file.
    module.def("load", &Load, py::arg("path"), py::arg("format") = py::none(), py::arg("rule") = py::none(),
               R"(Reads a board file (.lfd) or places a pattern (.rle, .cells) on a new board, as
zoltemia-cli reads its input: the format by the extension or by format ("lfd",
"rle", "cells"); rule, if given, replaces the file's. Returns a Board. A
missing or unreadable file raises the OSError subclass for the host's error
(FileNotFoundError, PermissionError, ...); bad data raises ValueError.)");
}
