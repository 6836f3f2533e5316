// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <cstddef>
#include <deque>
#include <memory>

#include "engine/board_state.h"
#include "engine/game.h"

// The undo and redo history of a live game: whole game records, the most
// recent last. A record
// is allocated when a command is recorded, never per generation; undo and
// redo only move records between the two sides.
class TBoardHistory {
public:
    static constexpr std::size_t kLimit = 100;

    // Keeps `before` as the board to go back to when `after` differs from it,
    // and forgets what could be redone; the oldest record falls off beyond
    // kLimit. A command that changed nothing leaves the history as it was.
    // Returns whether it kept a record.
    bool RecordChange(const TGame& before, const TGame& after);

    bool CanUndo() const { return !undo_.empty(); }
    bool CanRedo() const { return !redo_.empty(); }
    std::size_t UndoCount() const { return undo_.size(); }
    std::size_t RedoCount() const { return redo_.size(); }

    // `game` becomes the last record to undo, and what it was becomes the
    // first to redo. False, and nothing changed, when there is nothing to undo.
    bool Undo(TGame& game);
    // The reverse of Undo.
    bool Redo(TGame& game);

private:
    using TRecord = std::unique_ptr<TGame>;
    using TRecords = std::deque<TRecord>;

    // Swaps `game` with the last record of `from`, which then goes last to `to`.
    static bool Move(TRecords& from, TRecords& to, TGame& game);

    TRecords undo_;
    TRecords redo_;
};

bool SameBoardState(const TBoardState& a, const TBoardState& b);
