// SPDX-License-Identifier: GPL-3.0-or-later
#include "document/population_watch.h"

#include "engine/live_cells.h"

TPopulationWatch::TPopulationWatch(const TBoardDocument& document) : document_(document) { Restart(); }

void TPopulationWatch::CellEdited(std::int32_t, std::int32_t) { Follow(0); }

void TPopulationWatch::CellsEdited() { Follow(0); }

void TPopulationWatch::GenerationStepped() { Follow(1); }

// The end of a run hands over the generation the worker fed last (whose
// population the worker's board leaves for the repaint to count); any other
// replacement starts over.
void TPopulationWatch::BoardReplaced() {
    const bool fed =
        static_cast<std::uint32_t>(document_.Board().generation) == static_cast<std::uint32_t>(ring_.LastGeneration());
    if (!document_.RunEnding() || !fed) Restart();
}

void TPopulationWatch::RulesChanged() { Follow(0); }

void TPopulationWatch::TopologyChanged() { Follow(0); }

void TPopulationWatch::Follow(std::int64_t ahead) {
    const TBoardState& board = document_.Board();
    // The board's counter is 32 bits and wraps; the ring's counts on.
    const auto expected = static_cast<std::uint32_t>(ring_.LastGeneration() + ahead);
    if (static_cast<std::uint32_t>(board.generation) != expected) {
        Restart(); // a clear, which sets the generation back to 0
    } else if (ahead == 0) {
        ring_.ReplaceLast(CountLive(board.cells));
    } else {
        ring_.Append(CountLive(board.cells));
    }
}

// Counted here: a board from the history may carry the count a run left stale.
void TPopulationWatch::Restart() { ring_.Restart(document_.Board().generation, CountLive(document_.Board().cells)); }
