// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <cstdint>

#include "document/board_document.h"
#include "document/board_listener.h"
#include "document/population_ring.h"

// The population of a document's board over the generations since the board
// was last replaced (load, import, restore, undo, redo; a clear too, which
// sets the generation back to 0). Steps, by hand or by the auto-run worker,
// add a generation; an edit at the same generation (a click, a scatter, a
// shift, a paste, a rule pick) gives the last generation its new population.
//
// The worker feeds a run's generations on its own thread, with no lock: the
// main thread reads Populations() only from inside a listener call, where the
// worker is either waiting for its repaint or not running at all.
class TPopulationWatch final : public TBoardListener {
public:
    explicit TPopulationWatch(const TBoardDocument& document);

    const TPopulationRing& Populations() const { return ring_; }

    // The population of a run's next generation, on the worker's thread.
    // Allocates nothing.
    void ObserveRun(std::int32_t population) { ring_.Append(population); }

    void CellEdited(std::int32_t x, std::int32_t y) override;
    void CellsEdited() override;
    void GenerationStepped() override;
    void BoardReplaced() override;
    void RulesChanged() override;
    void TopologyChanged() override;

private:
    // Goes on from the last generation kept when the board's generation is
    // `ahead` generations after it, else starts over from the board.
    void Follow(std::int64_t ahead);
    void Restart();

    const TBoardDocument& document_;
    TPopulationRing ring_;
};
