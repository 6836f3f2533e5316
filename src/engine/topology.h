// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <cstdint>
#include <optional>
#include <string_view>

// What lies beyond the board's edges. It belongs to the game as the rules do,
// but not to the board file, whose layout is fixed: a file's board has walls.
enum class TTopology : std::uint8_t {
    Wall,  // every cell beyond the edges is dead
    Torus, // the left edge joins the right, the top joins the bottom
};

// "wall", "torus": the names every front end writes and reads.
constexpr const char* TopologyName(TTopology topology) { return topology == TTopology::Torus ? "torus" : "wall"; }

constexpr std::optional<TTopology> TopologyOfName(std::string_view name) {
    if (name == "wall") return TTopology::Wall;
    if (name == "torus") return TTopology::Torus;
    return std::nullopt;
}
