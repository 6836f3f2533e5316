// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <cstddef>
#include <deque>
#include <memory>

#include "engine/board_state.h"
#include "engine/topology.h"

// The undo and redo history of a live board: whole records with the board's
// topology, which the record has no room for, the most recent last. A record
// is allocated when a command is recorded, never per generation; undo and
// redo only move records between the two sides.
class TBoardHistory {
public:
    static constexpr std::size_t kLimit = 100;

    // Keeps `before` as the board to go back to when `after` differs from it,
    // and forgets what could be redone; the oldest record falls off beyond
    // kLimit. A command that changed nothing leaves the history as it was.
    // Returns whether it kept a record.
    bool RecordChange(const TBoardState& before, TTopology beforeTopology, const TBoardState& after,
                      TTopology afterTopology);

    bool CanUndo() const { return !undo_.empty(); }
    bool CanRedo() const { return !redo_.empty(); }
    std::size_t UndoCount() const { return undo_.size(); }
    std::size_t RedoCount() const { return redo_.size(); }

    // `board` becomes the last record to undo, and what it was becomes the
    // first to redo. False, and nothing changed, when there is nothing to undo.
    bool Undo(TBoardState& board, TTopology& topology);
    // The reverse of Undo.
    bool Redo(TBoardState& board, TTopology& topology);

private:
    struct TGame {
        TBoardState board;
        TTopology topology;
    };
    using TRecord = std::unique_ptr<TGame>;
    using TRecords = std::deque<TRecord>;

    // Swaps `board` with the last record of `from`, which then goes last to `to`.
    static bool Move(TRecords& from, TRecords& to, TBoardState& board, TTopology& topology);

    TRecords undo_;
    TRecords redo_;
};

bool SameBoardState(const TBoardState& a, const TBoardState& b);
