// SPDX-License-Identifier: GPL-3.0-or-later
#include "python/python_board.h"

#include <algorithm>
#include <memory>
#include <utility>

#include "engine/fast_forward.h"
#include "engine/live_cells.h"
#include "engine/packed_board.h"
#include "engine/rule_notation.h"
#include "python/python_errors.h"

namespace py = pybind11;

namespace {

// The values as `Wide`, each checked to fit the record's 32 bits.
template <class Wide> TCellGrid CheckedGrid(const py::array& array) {
    const auto wide = py::array_t<Wide, py::array::c_style | py::array::forcecast>::ensure(array);
    const Wide* values = wide.data();
    TCellGrid grid{};
    for (std::size_t i = 0; i < grid.size(); ++i) {
        if (!std::in_range<std::int32_t>(values[i])) {
            RaiseValueError("cells must fit in 32 bits, as in a board file; cell " + std::to_string(i / kBoardSide) +
                            ", " + std::to_string(i % kBoardSide) + " holds " + std::to_string(values[i]));
        }
        // Row-major [x, y] is the record's column-by-column order.
        grid[i] = static_cast<std::int32_t>(values[i]);
    }
    return grid;
}

// Any integer array numpy makes of `cells`, checked before a value is cut to
// the record's 32 bits.
TCellGrid CellGrid(const py::handle& cells) {
    const py::array array = py::module_::import("numpy").attr("asarray")(cells);
    const char kind = array.dtype().kind();
    if (kind != 'i' && kind != 'u' && kind != 'b') {
        RaiseValueError("cells must be integers, not " + py::str(array.dtype()).cast<std::string>());
    }
    if (array.ndim() != 2 || array.shape(0) != kBoardSide || array.shape(1) != kBoardSide) {
        RaiseValueError("cells must be a 96 x 96 array indexed [x, y], not of shape " +
                        py::str(array.attr("shape")).cast<std::string>());
    }
    // Unsigned values beyond int64 would wrap to negatives, so they are read as uint64.
    return kind == 'u' ? CheckedGrid<std::uint64_t>(array) : CheckedGrid<std::int64_t>(array);
}

} // namespace

template <class Action> auto TPythonBoard::Locked(Action action) const {
    py::gil_scoped_release release;
    const std::lock_guard lock(mutex_);
    return action(*game_);
}

std::unique_ptr<TPythonBoard> TPythonBoard::FromCells(const py::handle& cells, const TRuleTable& rules,
                                                      TTopology topology) {
    auto game = std::make_unique<TGame>();
    game->topology = topology;
    if (!cells.is_none()) game->board.cells = CellGrid(cells);
    game->board.rules = rules;
    game->board.population = CountLive(game->board.cells);
    return std::make_unique<TPythonBoard>(std::move(game));
}

py::array_t<std::int32_t> TPythonBoard::Cells() const {
    py::array_t<std::int32_t> cells({kBoardSide, kBoardSide});
    std::int32_t* const out = cells.mutable_data(); // with the GIL: it looks at the array's flags
    Locked([out](const TGame& game) { std::copy(game.board.cells.begin(), game.board.cells.end(), out); });
    return cells;
}

void TPythonBoard::SetCells(const py::handle& cells) {
    const TCellGrid grid = CellGrid(cells);
    Locked([&grid](TGame& game) {
        game.board.cells = grid;
        game.board.population = CountLive(game.board.cells);
    });
}

std::int32_t TPythonBoard::Generation() const {
    return Locked([](const TGame& game) { return game.board.generation; });
}

std::int32_t TPythonBoard::Population() const {
    return Locked([](const TGame& game) { return game.board.population; });
}

std::string TPythonBoard::Rule() const { return FormatRule(Codes()); }

TRuleTable TPythonBoard::Codes() const {
    return Locked([](const TGame& game) { return game.board.rules; });
}

TTopology TPythonBoard::Topology() const {
    return Locked([](const TGame& game) { return game.topology; });
}

void TPythonBoard::SetTopology(TTopology topology) {
    Locked([topology](TGame& game) { game.topology = topology; });
}

void TPythonBoard::SetRule(const TRuleTable& rules) {
    Locked([&rules](TGame& game) { game.board.rules = rules; });
}

void TPythonBoard::Step(std::int64_t generations) {
    if (generations < 0 || generations > kMostFastForward) {
        RaiseValueError("n must be from 0 to 10^18, not " + std::to_string(generations));
    }
    Locked([generations](TGame& game) {
        FastForwardRecord(game.board, game.board.rules, generations, game.topology);
        // As the window's repaint after a step would.
        game.board.population = CountLive(game.board.cells);
    });
}

namespace {

void CheckBudget(std::int64_t budget) {
    if (budget < 0 || budget > kMostFateBudget) {
        RaiseValueError("max_gens must be from 0 to " + std::to_string(kMostFateBudget) + ", not " +
                        std::to_string(budget));
    }
}

} // namespace

TFateAnalysis TPythonBoard::Fate(std::int64_t budget) const {
    CheckBudget(budget);
    return Locked([budget](const TGame& game) {
        return AnalyseFate(PackBoard(game.board.cells), game.board.rules, budget, game.topology);
    });
}

std::vector<TLifeObject> TPythonBoard::Objects(std::int64_t budget) const {
    CheckBudget(budget);
    // An object may wrap round the torus: objects are told apart at the walls only.
    if (Topology() == TTopology::Torus) RaiseValueError("objects are not separated on the torus");
    return Locked([budget](const TGame& game) {
        return SurveyObjects(PackBoard(game.board.cells), game.board.rules, budget, game.topology).objects;
    });
}

TBoardState TPythonBoard::Snapshot() const {
    return Locked([](const TGame& game) { return game.board; });
}
