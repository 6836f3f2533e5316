// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <cstdint>

#include "engine/board_state.h"

// What a view of the board document hears; a listener overrides only what it
// follows. Every call comes on the main thread after the document has finished
// the change, so the document may be read whole from inside it; a listener
// must not change the document from there.
class TBoardListener {
public:
    // One cell was toggled; the population is counted.
    virtual void CellEdited(std::int32_t /*x*/, std::int32_t /*y*/) {}
    // Cells changed in place (clear, scatter, shift, paste); generation, rules
    // and prevCells stay.
    virtual void CellsEdited() {}
    // One generation was stepped: prevCells holds the one before.
    virtual void GenerationStepped() {}
    // Anything may have changed: a load, an import, a restore, undo or redo,
    // or the end of a run.
    virtual void BoardReplaced() {}
    // Only the rule table changed.
    virtual void RulesChanged() {}
    // Only the topology changed: what lies beyond the board's edges.
    virtual void TopologyChanged() {}
    // The selection appeared, moved, changed its size or went away.
    virtual void SelectionChanged() {}
    // What undo, redo and the snapshot restore can do may have changed.
    virtual void CommandsChanged() {}
    // During a run, the worker's generation now on screen. The document's own
    // board is the worker's until the run ends, so this is the one board to
    // read; it is valid for this call only. Called at the pace of the display,
    // from a path that allocates nothing: keep it so.
    virtual void RunGenerationShown(const TBoardState& /*shown*/) {}

protected:
    ~TBoardListener() = default;
};
