// SPDX-License-Identifier: GPL-3.0-or-later
#include "engine/board_history.h"

#include <cstring>
#include <utility>

bool SameBoardState(const TBoardState& a, const TBoardState& b) {
    // Plain 32-bit fields without padding: the bytes are the value.
    return std::memcmp(&a, &b, sizeof a) == 0;
}

bool TBoardHistory::RecordChange(const TGame& before, const TGame& after) {
    if (SameGame(before, after)) {
        return false;
    }
    TRecord record;
    if (undo_.size() >= kLimit) {
        record = std::move(undo_.front()); // the oldest gives its storage to the newest
        undo_.pop_front();
    } else {
        record = std::make_unique<TGame>();
    }
    *record = before;
    undo_.push_back(std::move(record));
    redo_.clear();
    return true;
}

bool TBoardHistory::Undo(TGame& game) { return Move(undo_, redo_, game); }

bool TBoardHistory::Redo(TGame& game) { return Move(redo_, undo_, game); }

bool TBoardHistory::Move(TRecords& from, TRecords& to, TGame& game) {
    if (from.empty()) {
        return false;
    }
    TRecord record = std::move(from.back());
    from.pop_back();
    std::swap(game, *record);
    to.push_back(std::move(record));
    return true;
}
