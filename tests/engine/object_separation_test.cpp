// SPDX-License-Identifier: GPL-3.0-or-later
// Objects of boards on their cycle: names of hand-placed objects in every
// orientation, phase and place, separation at the edge of interaction, and
// every object of soups checked against plain stepping.

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <memory>
#include <random>
#include <string>
#include <vector>

#include "board_patterns.h"
#include "engine/apgcode.h"
#include "engine/board_state.h"
#include "engine/object_separation.h"
#include "engine/packed_board.h"
#include "reference_step.h"

namespace {

struct TNamedObject {
    const char* pattern; // plaintext rows
    const char* name;
    std::int32_t period;
};

// Published names from the community's census of Life.
const TNamedObject kNamedObjects[] = {
    {"OO\nOO", "xs4_33", 1},
    {"OOO", "xp2_7", 2},
    {".OO.\nO..O\n.OO.", "xs6_696", 1},
    {".OO.\nO..O\n.O.O\n..O.", "xs7_2596", 1},
    {"OO.\nO.O\n.O.", "xs5_253", 1},
    {"OO.\nO.O\n.OO", "xs6_356", 1},
    {".O.\nO.O\n.O.", "xs4_252", 1},
    {".OO.\nO..O\nO..O\n.OO.", "xs8_6996", 1},
    {".OOO\nOOO.", "xp2_7e", 2},
    {"OO..\nOO..\n..OO\n..OO", "xp2_318c", 2},
    {"..OOO...OOO\n\nO....O.O....O\nO....O.O....O\nO....O.O....O\n..OOO...OOO\n\n"
     "..OOO...OOO\nO....O.O....O\nO....O.O....O\nO....O.O....O\n\n..OOO...OOO",
     "xp3_co9nas0san9oczgoldlo0oldlogz1047210127401", 3},
};

std::vector<TCellPoint> CellsOfPlaintext(const std::string& rows) {
    std::vector<TCellPoint> cells;
    std::int32_t x = 0, y = 0;
    for (const char c : rows) {
        if (c == '\n') {
            x = 0;
            ++y;
            continue;
        }
        if (c == 'O') cells.push_back({x, y});
        ++x;
    }
    return cells;
}

// Orientation `o` (mirror x, mirror y, swap), moved to the corner.
std::vector<TCellPoint> Orient(std::vector<TCellPoint> cells, std::int32_t o) {
    for (TCellPoint& cell : cells) {
        if ((o & 1) != 0) cell.x = -cell.x;
        if ((o & 2) != 0) cell.y = -cell.y;
        if ((o & 4) != 0) std::swap(cell.x, cell.y);
    }
    std::int32_t left = cells.front().x, top = cells.front().y;
    for (const TCellPoint& cell : cells) {
        left = std::min(left, cell.x);
        top = std::min(top, cell.y);
    }
    for (TCellPoint& cell : cells) cell = {cell.x - left, cell.y - top};
    return cells;
}

std::unique_ptr<TBoardState> BoardOf(const std::vector<TCellPoint>& cells, std::int32_t dx, std::int32_t dy,
                                     const TRuleTable& rules = kDefaultRules) {
    auto board = BoardWithRules(rules);
    for (const TCellPoint& cell : cells) board->cells[CellIndex(cell.x + dx, cell.y + dy)] = cellAlive;
    return board;
}

std::vector<TCellPoint> LiveCells(const TCellGrid& cells) {
    std::vector<TCellPoint> live;
    for (std::int32_t x = 0; x < kBoardSide; ++x) {
        for (std::int32_t y = 0; y < kBoardSide; ++y) {
            if (IsAlive(cells[CellIndex(x, y)])) live.push_back({x, y});
        }
    }
    return live;
}

std::vector<TLifeObject> ObjectsOf(const TBoardState& board, std::int64_t period) {
    return SeparateObjects(PackBoard(board.cells), board.rules, period);
}

// The box of the object's phases, from a plain run in the middle of the board.
TCellRect PhaseBox(const std::vector<TCellPoint>& cells, std::int32_t period) {
    auto board = BoardOf(cells, 40, 40);
    std::int32_t left = kBoardSide, top = kBoardSide, right = 0, bottom = 0;
    for (std::int32_t t = 0; t < period; ++t) {
        for (const TCellPoint& cell : LiveCells(board->cells)) {
            left = std::min(left, cell.x);
            top = std::min(top, cell.y);
            right = std::max(right, cell.x);
            bottom = std::max(bottom, cell.y);
        }
        ReferenceStep(*board, kDefaultRules);
    }
    return {left - 40, top - 40, right - left + 1, bottom - top + 1};
}

TEST(ObjectNames, EveryOrientationPhaseAndPlace) {
    for (const TNamedObject& named : kNamedObjects) {
        for (std::int32_t o = 0; o < 8; ++o) {
            const std::vector<TCellPoint> cells = Orient(CellsOfPlaintext(named.pattern), o);
            const TCellRect box = PhaseBox(cells, named.period);
            // The box of every phase against each wall in turn, and in the middle.
            const std::int32_t right = kBoardSide - box.width - box.left;
            const std::int32_t bottom = kBoardSide - box.height - box.top;
            const std::pair<std::int32_t, std::int32_t> places[] = {
                {40, 40}, {-box.left, 40}, {right, 40}, {40, -box.top}, {40, bottom}, {-box.left, -box.top}};
            for (const auto& [dx, dy] : places) {
                auto board = BoardOf(cells, dx, dy);
                for (std::int32_t phase = 0; phase < named.period; ++phase) {
                    SCOPED_TRACE(std::string(named.name) + " orientation " + std::to_string(o) + " at (" +
                                 std::to_string(dx) + ", " + std::to_string(dy) + ") phase " + std::to_string(phase));
                    const std::vector<TLifeObject> objects = ObjectsOf(*board, named.period);
                    ASSERT_EQ(objects.size(), 1U);
                    EXPECT_EQ(objects[0].name, named.name);
                    EXPECT_EQ(objects[0].period, named.period);
                    EXPECT_EQ(objects[0].cells, LiveCells(board->cells));
                    ReferenceStep(*board, kDefaultRules);
                }
            }
        }
    }
}

TEST(ObjectNames, WechslerDetails) {
    // Runs of empty columns and empty strips.
    EXPECT_EQ(WechslerCode({{0, 0}, {2, 0}}), "101");
    EXPECT_EQ(WechslerCode({{0, 0}, {3, 0}}), "1w1");
    EXPECT_EQ(WechslerCode({{0, 0}, {4, 0}}), "1x1");
    EXPECT_EQ(WechslerCode({{0, 0}, {5, 0}}), "1y01");
    EXPECT_EQ(WechslerCode({{0, 0}, {0, 10}}), "1zz1");
    EXPECT_EQ(WechslerCode({{1, 4}, {0, 5}, {0, 0}}), "1gz1");
    EXPECT_EQ(WechslerCode({}), "");
    EXPECT_EQ(ApgCode({CellsOfPlaintext(std::string(41, 'O'))}), "ov_s41");
}

// The canonical code against the plain way: every phase turned cell by cell
// into each orientation and coded, the shortest kept, then the first in
// ASCII order. Random phases of every box up to 40 x 40 and past it, with
// several phases, so that a phase other than the first may win.
TEST(ObjectNames, CanonicalCodeAgreesWithEveryOrientationCoded) {
    const auto plain = [](const std::vector<std::vector<TCellPoint>>& phases) {
        std::string best;
        for (std::size_t t = 0; t < phases.size(); ++t) {
            for (std::int32_t o = 0; o < 8; ++o) {
                std::string code = WechslerCode(Orient(phases[t], o));
                if ((t == 0 && o == 0) || code.size() < best.size() || (code.size() == best.size() && code < best))
                    best = code;
            }
        }
        return best;
    };
    std::mt19937 random(29);
    for (std::int32_t round = 0; round < 3000; ++round) {
        const std::int32_t width = 1 + static_cast<std::int32_t>(random() % (round % 10 == 0 ? 70 : 12));
        const std::int32_t height = 1 + static_cast<std::int32_t>(random() % (round % 7 == 0 ? 70 : 12));
        const std::uint32_t density = 1 + random() % 6;
        std::vector<std::vector<TCellPoint>> phases(1 + random() % 4);
        for (auto& phase : phases) {
            for (std::int32_t x = 0; x < width; ++x) {
                for (std::int32_t y = 0; y < height; ++y) {
                    if (random() % density == 0) phase.push_back({x + 7, y + 3});
                }
            }
            if (phase.empty()) phase.push_back({7, 3});
        }
        SCOPED_TRACE("round " + std::to_string(round));
        ASSERT_EQ(CanonicalCode(phases), plain(phases));
    }
}

// The board stepped until it is on its cycle, with its period; from a plain
// run that keeps every state.
struct TCycle {
    std::unique_ptr<TBoardState> board;
    std::int64_t period = 0;
};

TCycle CycleOf(const TBoardState& start, std::int64_t budget) {
    const TObjectSurvey survey = SurveyObjects(PackBoard(start.cells), start.rules, budget, TTopology::Wall);
    TCycle cycle{std::make_unique<TBoardState>(start), survey.analysis.fate.period};
    for (std::int64_t t = 0; t < survey.analysis.fate.transient; ++t) ReferenceStep(*cycle.board, start.rules);
    return cycle;
}

// Runs the object alone on the board and, shifted by (dx, dy), on an open
// plane (the middle of an empty board) for `steps` generations; true when
// every phase of the two runs agrees.
bool SameOnOpenPlane(const std::vector<TCellPoint>& cells, const TRuleTable& rules, std::int64_t steps, std::int32_t dx,
                     std::int32_t dy) {
    auto board = BoardOf(cells, 0, 0, rules);
    auto plane = BoardOf(cells, dx, dy, rules);
    for (std::int64_t t = 0; t <= steps; ++t) {
        std::vector<TCellPoint> shifted;
        for (const TCellPoint& cell : LiveCells(plane->cells)) shifted.push_back({cell.x - dx, cell.y - dy});
        if (shifted != LiveCells(board->cells)) return false;
        ReferenceStep(*board, rules);
        ReferenceStep(*plane, rules);
    }
    return true;
}

// Every object alone, by plain stepping: back to itself after its period,
// the populations it reports, and all of them together, apart, are the
// board's phase at every generation of the cycle.
void ExpectObjectsRebuildTheCycle(const TBoardState& start) {
    const TCycle cycle = CycleOf(start, 20000);
    ASSERT_GT(cycle.period, 0) << "no cycle within the budget";
    const std::vector<TLifeObject> objects = ObjectsOf(*cycle.board, cycle.period);
    std::vector<std::unique_ptr<TBoardState>> alone;
    for (const TLifeObject& object : objects) {
        alone.push_back(BoardOf(object.cells, 0, 0, start.rules));
        EXPECT_EQ(cycle.period % object.period, 0) << object.name;
        EXPECT_EQ(object.name.substr(0, 2), object.period == 1 ? "xs" : "xp") << object.name;
        const TCellRect& box = object.box;
        const std::int32_t dx = 48 - box.left - box.width / 2, dy = 48 - box.top - box.height / 2;
        EXPECT_EQ(SameOnOpenPlane(object.cells, start.rules, object.period, dx, dy), !object.heldByWall) << object.name;
    }
    auto whole = std::make_unique<TBoardState>(*cycle.board);
    for (std::int64_t t = 0; t <= cycle.period; ++t) {
        TCellGrid together{};
        for (std::size_t i = 0; i < objects.size(); ++i) {
            const auto phase = static_cast<std::size_t>(t % objects[i].period);
            EXPECT_EQ(static_cast<std::int32_t>(LiveCells(alone[i]->cells).size()), objects[i].populations[phase])
                << objects[i].name;
            for (const TCellPoint& cell : LiveCells(alone[i]->cells)) {
                EXPECT_EQ(together[CellIndex(cell.x, cell.y)], 0) << "objects overlap at generation " << t;
                together[CellIndex(cell.x, cell.y)] = cellAlive;
            }
            if (t == objects[i].period) {
                EXPECT_EQ(LiveCells(alone[i]->cells), objects[i].cells) << objects[i].name;
            }
            ReferenceStep(*alone[i], start.rules);
        }
        TCellGrid expected{};
        for (const TCellPoint& cell : LiveCells(whole->cells)) expected[CellIndex(cell.x, cell.y)] = cellAlive;
        ASSERT_EQ(together, expected) << "generation " << t;
        ReferenceStep(*whole, start.rules);
    }
}

TEST(ObjectSeparation, SoupObjectsRunAloneAsOnTheBoard) {
    for (std::uint32_t seed = 1; seed <= 16; ++seed) {
        SCOPED_TRACE("seed " + std::to_string(seed));
        auto board = BoardWithRules(kDefaultRules);
        std::mt19937 rng(seed);
        PlaceSoup(*board, rng, seed % 2 == 0 ? 32 : 0, 32, 32, 0.35); // odd seeds against the wall
        ExpectObjectsRebuildTheCycle(*board);
    }
}

std::vector<std::string> NamesOf(const std::vector<TLifeObject>& objects) {
    std::vector<std::string> names;
    for (const TLifeObject& object : objects) names.push_back(object.name);
    return names;
}

TEST(ObjectSeparation, ShipsApartAndTied) {
    const char* const ship = "OO.\nO.O\n.OO";
    // Corner to corner across one dead cell the ships stay apart; one cell
    // closer their corners touch and hold each other: the ship-tie.
    const struct {
        std::int32_t offset;
        std::vector<std::string> names;
    } cases[] = {{4, {"xs6_356", "xs6_356"}}, {3, {"xs12_g8o653z11"}}};
    for (const auto& [offset, names] : cases) {
        auto board = BoardWithRules(kDefaultRules);
        PlacePlaintext(*board, ship, 30, 30);
        PlacePlaintext(*board, ship, 30 + offset, 30 + offset);
        auto next = std::make_unique<TBoardState>(*board);
        ReferenceStep(*next, kDefaultRules);
        ASSERT_EQ(LiveCells(next->cells), LiveCells(board->cells)) << "still at offset " << offset;
        EXPECT_EQ(NamesOf(ObjectsOf(*board, 1)), names) << "offset " << offset;
    }
}

TEST(ObjectSeparation, ApartButInteracting) {
    // The pulsar's quarters never touch, in any phase, yet each alone dies:
    // they are one object. A quarter alone is not on the pulsar's cycle.
    auto board = BoardWithRules(kDefaultRules);
    PlacePlaintext(*board, kPulsar, 41, 41);
    const std::vector<TLifeObject> objects = ObjectsOf(*board, 3);
    ASSERT_EQ(objects.size(), 1U);
    EXPECT_EQ(objects[0].name, "xp3_co9nas0san9oczgoldlo0oldlogz1047210127401");
    EXPECT_EQ(objects[0].populations, (std::vector<std::int32_t>{48, 56, 72}));
    ExpectObjectsRebuildTheCycle(*board);
    // Against the wall the half pulsar lives as its mirror holds it.
    auto half = BoardWithRules(kDefaultRules);
    PlacePlaintext(*half, "..OOO\n\nO....O\nO....O\nO....O\n..OOO\n\n..OOO\nO....O\nO....O\nO....O\n\n..OOO", 0, 20);
    const TCycle cycle = CycleOf(*half, 100);
    ExpectObjectsRebuildTheCycle(*half);
    const std::vector<TLifeObject> held = ObjectsOf(*cycle.board, cycle.period);
    ASSERT_FALSE(held.empty());
    EXPECT_TRUE(held[0].heldByWall);
}

// The long^n ship is a still life in an n x n box: coded up to 40 x 40, past
// that ov_s with its population.
TEST(ObjectNames, CodedUpTo40By40) {
    for (const std::int32_t side : {40, 41}) {
        std::vector<TCellPoint> ship = {{0, 0}, {1, 0}, {side - 2, side - 1}, {side - 1, side - 1}};
        for (std::int32_t row = 1; row < side - 1; ++row) ship.insert(ship.end(), {{row - 1, row}, {row + 1, row}});
        auto board = BoardOf(ship, 10, 10);
        const std::vector<TLifeObject> objects = ObjectsOf(*board, 1);
        ASSERT_EQ(objects.size(), 1U) << side;
        const std::string population = std::to_string(2 * side);
        const std::string expected = side <= kMostCodedSide ? "xs" + population + "_" : "ov_s" + population;
        EXPECT_EQ(objects[0].name.substr(0, expected.size()), expected) << objects[0].name;
        EXPECT_EQ(objects[0].name.size() > expected.size(), side <= kMostCodedSide) << objects[0].name;
        EXPECT_EQ(objects[0].box, (TCellRect{10, 10, side, side}));
    }
}

// A plain reader of the extended Wechsler format, written from its
// definition: 0-9 and a-v a column of the strip, w and x two and three empty
// columns, y and a base-36 digit 4 to 39 of them, z the next strip.
std::vector<TCellPoint> DecodeWechsler(const std::string& code) {
    const std::string digits = "0123456789abcdefghijklmnopqrstuvwxyz";
    std::vector<TCellPoint> cells;
    std::int32_t x = 0, strip = 0;
    for (std::size_t i = 0; i < code.size(); ++i) {
        const char c = code[i];
        if (c == 'z') {
            x = 0;
            ++strip;
        } else if (c == 'w' || c == 'x') {
            x += c == 'w' ? 2 : 3;
        } else if (c == 'y') {
            const std::size_t run = i + 1 < code.size() ? digits.find(code[++i]) : std::string::npos;
            EXPECT_NE(run, std::string::npos) << code;
            if (run == std::string::npos) return {};
            x += 4 + static_cast<std::int32_t>(run);
        } else {
            const std::size_t bits = digits.find(c);
            EXPECT_LT(bits, 32U) << code;
            if (bits >= 32U) return {};
            for (std::int32_t row = 0; row < 5; ++row) {
                if ((bits >> row & 1U) != 0) cells.push_back({x, strip * 5 + row});
            }
            ++x;
        }
    }
    std::sort(cells.begin(), cells.end(),
              [](TCellPoint a, TCellPoint b) { return a.x != b.x ? a.x < b.x : a.y < b.y; });
    return cells;
}

// Every run of empty columns, short and past the longest one letter holds,
// reads back as the same cells, written only in the format's characters.
TEST(ObjectNames, EveryRunOfEmptyColumnsReadsBack) {
    for (std::int32_t run = 1; run <= 80; ++run) {
        const std::vector<TCellPoint> cells = {{0, 0}, {run + 1, 0}};
        const std::string code = WechslerCode(cells);
        EXPECT_EQ(code.find_first_not_of("0123456789abcdefghijklmnopqrstuvwxyz"), std::string::npos) << run;
        EXPECT_EQ(DecodeWechsler(code), cells) << run << ": " << code;
    }
    EXPECT_EQ(WechslerCode({{0, 0}, {37, 0}}), "1yw1");
    EXPECT_EQ(WechslerCode({{0, 0}, {39, 0}}), "1yy1");
    EXPECT_EQ(WechslerCode({{0, 0}, {40, 0}}), "1yz1");
    EXPECT_EQ(WechslerCode({{0, 0}, {41, 0}}), "1yz01");
}

// The outline of a square of every side up to the largest coded, a still life
// where every count keeps: named from the separation, its code reads back as
// the outline.
TEST(ObjectNames, SquareOutlinesOfEverySide) {
    using namespace rule_letters;
    const TRuleTable keepAll = {K, K, K, K, K, K, K, K, K};
    for (std::int32_t side = 1; side <= kMostCodedSide + 1; ++side) {
        std::vector<TCellPoint> outline;
        for (std::int32_t x = 0; x < side; ++x) {
            for (std::int32_t y = 0; y < side; ++y) {
                if (x == 0 || y == 0 || x == side - 1 || y == side - 1) outline.push_back({x, y});
            }
        }
        auto board = BoardOf(outline, 3, 5, keepAll);
        const std::vector<TLifeObject> objects = ObjectsOf(*board, 1);
        ASSERT_EQ(objects.size(), 1U) << side;
        const std::string prefix = "xs" + std::to_string(outline.size()) + "_";
        if (side > kMostCodedSide) {
            EXPECT_EQ(objects[0].name, "ov_s" + std::to_string(outline.size()));
            continue;
        }
        ASSERT_EQ(objects[0].name.substr(0, prefix.size()), prefix) << side;
        EXPECT_EQ(DecodeWechsler(objects[0].name.substr(prefix.size())), outline) << side << ": " << objects[0].name;
    }
}

TEST(ObjectSeparation, EmptyAndNoCycleHaveNone) {
    auto empty = BoardWithRules(kDefaultRules);
    const TObjectSurvey none = SurveyObjects(PackBoard(empty->cells), kDefaultRules, 100, TTopology::Wall);
    EXPECT_EQ(none.analysis.fate.kind, TFateKind::Dies);
    EXPECT_TRUE(none.objects.empty());
    auto gun = BoardWithRules(kDefaultRules);
    PlacePlaintext(*gun, kGosperGun, 1, 1);
    const TObjectSurvey running = SurveyObjects(PackBoard(gun->cells), kDefaultRules, 50, TTopology::Wall);
    EXPECT_EQ(running.analysis.fate.kind, TFateKind::None);
    EXPECT_TRUE(running.objects.empty());
    // Birth on 0 fills the empty board and empties the full one: a cycle of
    // one object too large to code, whose first phase has no cells at all.
    using namespace rule_letters;
    const TObjectSurvey flashing =
        SurveyObjects(PackBoard(empty->cells), {B, D, D, D, D, D, D, D, D}, 100, TTopology::Wall);
    ASSERT_EQ(flashing.objects.size(), 1U);
    EXPECT_EQ(flashing.objects[0].name, "ov_p2");
    EXPECT_EQ(flashing.objects[0].populations, (std::vector<std::int32_t>{0, kCellCount}));
    EXPECT_TRUE(flashing.objects[0].heldByWall);
}

// On the torus the survey gives the torus's fate and separates nothing: a
// glider there is no still life held by the wall, and the objects are left
// unnamed rather than named wrong.
TEST(ObjectSeparation, NoneOnTheTorus) {
    auto board = BoardWithRules(kDefaultRules);
    PlacePlaintext(*board, kGlider, 90, 90);
    PlacePlaintext(*board, kBlinker, 20, 60); // off the glider's diagonal
    const TPackedBoard start = PackBoard(board->cells);
    const TObjectSurvey walled = SurveyObjects(start, kDefaultRules, 1000, TTopology::Wall);
    EXPECT_EQ(walled.analysis.fate.period, 2);
    EXPECT_EQ(walled.objects.size(), 2U);
    const TObjectSurvey torus = SurveyObjects(start, kDefaultRules, 1000, TTopology::Torus);
    EXPECT_EQ(torus.analysis.fate.kind, TFateKind::Oscillates);
    EXPECT_EQ(torus.analysis.fate.transient, 0);
    EXPECT_EQ(torus.analysis.fate.period, 384);
    EXPECT_TRUE(torus.objects.empty());
}

} // namespace
