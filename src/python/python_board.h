// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <pybind11/numpy.h>
#include <pybind11/pybind11.h>

#include <array>
#include <cstdint>
#include <memory>
#include <mutex>
#include <string>
#include <utility>
#include <vector>

#include "engine/board_state.h"
#include "engine/fate_analysis.h"
#include "engine/game.h"
#include "engine/topology.h"
#include "engine/object_separation.h"

// A Python Board: one game, a board record as a board file holds it with its
// topology. Stepping and fates run without the GIL, so the game is guarded by
// a mutex of its own
// that every access takes (also without the GIL, so that a thread waiting for
// a long step does not stop the others).
class TPythonBoard {
public:
    explicit TPythonBoard(std::unique_ptr<TGame> game) : game_(std::move(game)) {}

    // `cells`: anything numpy reads as a (96, 96) int array indexed [x, y].
    static std::unique_ptr<TPythonBoard> FromCells(const pybind11::handle& cells, const TRuleTable& rules,
                                                   TTopology topology);

    pybind11::array_t<std::int32_t> Cells() const;
    void SetCells(const pybind11::handle& cells);
    std::int32_t Generation() const;
    std::int32_t Population() const;
    std::string Rule() const;
    TRuleTable Codes() const;
    void SetRule(const TRuleTable& rules);
    TTopology Topology() const;
    void SetTopology(TTopology topology);

    // As `zoltemia-cli run -n`: the record's generation wraps as the window's.
    void Step(std::int64_t generations);
    TFateAnalysis Fate(std::int64_t budget) const;
    // The objects of the board's cycle, in its first state on the cycle;
    // none when no state repeats within `budget`.
    std::vector<TLifeObject> Objects(std::int64_t budget) const;

    TBoardState Snapshot() const;

private:
    template <class Action> auto Locked(Action action) const;

    std::unique_ptr<TGame> game_;
    mutable std::mutex mutex_;
};
