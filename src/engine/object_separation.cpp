// SPDX-License-Identifier: GPL-3.0-or-later
#include "engine/object_separation.h"

#include <algorithm>
#include <array>
#include <cstddef>
#include <cstring>
#include <optional>

namespace {

// Takes a board on its cycle apart into objects, working on whole bit planes. The phases are
// stepped out and OR-ed into an envelope, a flood fill cuts the envelope into touching clusters,
// and each cluster is run alone and merged with its nearest neighbours if it departs from the
// board's run. The final clusters are stepped again to find their own period, cells, box and name.
// Boards over the period or population limit skip the separation and become one object.
constexpr std::size_t kFirstColumn = 1;
constexpr std::size_t kLastColumn = static_cast<std::size_t>(kBoardSide);

template <typename Op> TBitPlanes CombinePlanes(const TBitPlanes& a, const TBitPlanes& b, Op op) {
    // Starting from zero keeps the words outside the board's columns at 0, whatever `op` does.
    // Comparing planes with memcmp and testing them with PlaneAny both rely on that.
    TBitPlanes result{};
    for (std::size_t k = 0; k < kWordsPerColumn; ++k) {
        for (std::size_t i = kFirstColumn; i <= kLastColumn; ++i) result.word[k][i] = op(a.word[k][i], b.word[k][i]);
    }
    return result;
}

TBitPlanes PlaneAnd(const TBitPlanes& a, const TBitPlanes& b) {
    return CombinePlanes(a, b, [](std::uint32_t p, std::uint32_t q) { return p & q; });
}
TBitPlanes PlaneOr(const TBitPlanes& a, const TBitPlanes& b) {
    return CombinePlanes(a, b, [](std::uint32_t p, std::uint32_t q) { return p | q; });
}

bool PlaneAny(const TBitPlanes& plane) {
    for (const auto& words : plane.word) {
        for (const std::uint32_t word : words) {
            if (word != 0) return true;
        }
    }
    return false;
}

bool PlanesMeet(const TBitPlanes& a, const TBitPlanes& b) { return PlaneAny(PlaneAnd(a, b)); }

// Every cell within one step (king's move) of a cell of `plane`.
TBitPlanes Dilated(const TBitPlanes& plane) {
    // Spreads up and down first, then sideways over the result, so the diagonal neighbours are
    // reached too.
    TBitPlanes vertical{};
    for (std::size_t i = kFirstColumn; i <= kLastColumn; ++i) {
        for (std::size_t k = 0; k < kWordsPerColumn; ++k) {
            const std::uint32_t word = plane.word[k][i];
            // Bit r of word k is row k * 32 + r, so rows 31 and 32 lie in different words. A cell
            // in row 31 is bit 31 of word 0; shifted right by 31 it becomes bit 0 of word 1, which
            // is row 32.
            const std::uint32_t above = k > 0 ? plane.word[k - 1][i] >> (kWordBits - 1) : 0U;
            const std::uint32_t below = k + 1 < kWordsPerColumn ? plane.word[k + 1][i] << (kWordBits - 1) : 0U;
            vertical.word[k][i] = word | (word << 1) | above | (word >> 1) | below;
        }
    }
    TBitPlanes result{};
    for (std::size_t k = 0; k < kWordsPerColumn; ++k) {
        for (std::size_t i = kFirstColumn; i <= kLastColumn; ++i) {
            // At the first and last column this reads the border columns of `vertical`, which were
            // left 0, so nothing wraps round the board.
            result.word[k][i] = vertical.word[k][i - 1] | vertical.word[k][i] | vertical.word[k][i + 1];
        }
    }
    return result;
}

std::vector<TCellPoint> CellsOf(const TBitPlanes& plane) {
    std::vector<TCellPoint> cells;
    for (std::int32_t x = 0; x < kBoardSide; ++x) {
        for (std::size_t k = 0; k < kWordsPerColumn; ++k) {
            std::uint32_t word = plane.word[k][static_cast<std::size_t>(x) + kFirstColumn];
            while (word != 0) {
                // The loop condition matters here: __builtin_ctz is undefined for 0. Taking the
                // lowest bit first yields the rows in rising order.
                const auto bit = static_cast<std::int32_t>(__builtin_ctz(word));
                cells.push_back({x, static_cast<std::int32_t>(k * kWordBits) + bit});
                // Clears the lowest set bit: binary 1010 gives bit 1, becomes 1000, gives bit 3
                // and ends.
                word &= word - 1;
            }
        }
    }
    return cells;
}

TPackedBoard AloneOnBoard(const TBitPlanes& live) {
    TPackedBoard board{};
    board.live = live;
    // StepPacked returns early on a board whose flag says nothing is live, unless the rule has
    // birth on 0, so the flag must match the plane.
    board.anyLive = PlaneAny(live);
    return board;
}

// The first live cell, column by column.
std::optional<TCellPoint> FirstCell(const TBitPlanes& plane) {
    for (std::int32_t x = 0; x < kBoardSide; ++x) {
        for (std::size_t k = 0; k < kWordsPerColumn; ++k) {
            const std::uint32_t word = plane.word[k][static_cast<std::size_t>(x) + kFirstColumn];
            if (word != 0) return TCellPoint{x, static_cast<std::int32_t>(k * kWordBits) + __builtin_ctz(word)};
        }
    }
    return std::nullopt;
}

// The clusters of the cells live in some phase that touch (8-neighbours).
std::vector<TBitPlanes> TouchingClusters(const TBitPlanes& envelope) {
    // Flood fill: each cluster grows from a seed by one king's move per pass, cut back to the
    // envelope, until a pass adds nothing.
    std::vector<TBitPlanes> clusters;
    TBitPlanes left = envelope;
    while (const std::optional<TCellPoint> first = FirstCell(left)) {
        const TCellPoint seed = *first;
        TBitPlanes cluster{};
        SetBit(cluster, seed.x, seed.y);
        for (;;) {
            const TBitPlanes grown = PlaneAnd(Dilated(cluster), envelope);
            if (std::memcmp(&grown, &cluster, sizeof grown) == 0) break;
            cluster = grown;
        }
        // At least the seed is removed in each round, so the outer loop ends.
        left = CombinePlanes(left, cluster, [](std::uint32_t p, std::uint32_t q) { return p & ~q; });
        clusters.push_back(cluster);
    }
    return clusters;
}

// Where the cluster's run alone first parts from the board's run, restricted
// to the cluster; empty when it never does over the whole cycle.
TBitPlanes Departure(const TBitPlanes& cluster, const std::vector<TPackedBoard>& phases, const TRuleActions& actions) {
    // Cells of other clusters are masked out of the starting phase, so whatever influence they had
    // shows up as a difference later.
    TPackedBoard alone = AloneOnBoard(PlaneAnd(phases.front().live, cluster));
    // Runs to t = phases.size() inclusive, where the index wraps to phase 0: with two phases, t =
    // 1 is compared with phase 1 and t = 2 with phase 0. This also proves that the lone run closes
    // its cycle.
    for (std::size_t t = 1; t <= phases.size(); ++t) {
        StepPacked(alone, actions, TTopology::Wall);
        // Only the board's side is masked. A cell that the lone run brings to life outside the
        // cluster therefore counts as a departure as well.
        const TBitPlanes expected = PlaneAnd(phases[t % phases.size()].live, cluster);
        const TBitPlanes differ =
            CombinePlanes(alone.live, expected, [](std::uint32_t p, std::uint32_t q) { return p ^ q; });
        if (PlaneAny(differ)) return differ;
    }
    return TBitPlanes{};
}

// Merges the clusters until each runs alone as on the board. A cluster that
// does not is joined by every cluster nearest to where it departs. Once the
// checks have stepped kMostSeparatingSteps generations, all of them are one.
std::vector<TBitPlanes> IndependentClusters(std::vector<TBitPlanes> clusters, const std::vector<TPackedBoard>& phases,
                                            const TRuleActions& actions) {
    std::size_t next = 0;
    std::int64_t steps = 0;
    while (next < clusters.size()) {
        // Each check is charged a full cycle in advance, even if the departure comes early. With a
        // period of 100, the 41st check brings the sum to 4100, over the limit of 4096, even
        // without any merge.
        steps += static_cast<std::int64_t>(phases.size());
        if (steps > kMostSeparatingSteps) {
            TBitPlanes all{};
            for (const TBitPlanes& cluster : clusters) all = PlaneOr(all, cluster);
            return {all};
        }
        TBitPlanes reach = Departure(clusters[next], phases, actions);
        // A lone cluster is the whole board, which runs as itself.
        if (clusters.size() == 1 || !PlaneAny(reach)) {
            // Needs no second check after later merges, since the result depends on this cluster
            // and the phases alone.
            ++next;
            continue;
        }
        std::vector<std::size_t> joined;
        // Ends because there is another cluster and `reach`, which is not empty, grows until it
        // covers the board.
        while (joined.empty()) {
            // Looking through the clusters costs about as much as a step.
            steps += static_cast<std::int64_t>(clusters.size());
            // One ring per pass: the first ring that meets any cluster settles the distance, and
            // all clusters met in that ring are joined together.
            reach = Dilated(reach);
            for (std::size_t c = 0; c < clusters.size(); ++c) {
                if (c != next && PlanesMeet(reach, clusters[c])) joined.push_back(c);
            }
        }
        // Clusters before `next` are known independent; the merged one goes
        // last, to be checked again.
        TBitPlanes joinedUp = clusters[next];
        for (const std::size_t c : joined) joinedUp = PlaneOr(joinedUp, clusters[c]);
        std::vector<TBitPlanes> kept;
        std::size_t known = 0;
        for (std::size_t c = 0; c < clusters.size(); ++c) {
            // The cluster being merged and those joining it are left out here, as they return as
            // one in `joinedUp`.
            if (c == next || std::find(joined.begin(), joined.end(), c) != joined.end()) continue;
            kept.push_back(clusters[c]);
            if (c < next) ++known;
        }
        kept.push_back(joinedUp);
        clusters = std::move(kept);
        // With clusters A, B, C, D, `next` at C and A joining it, the new list is B, D, A+C. Only
        // B was already checked, so `known` is 1 and D comes next.
        next = known;
    }
    return clusters;
}

// The board test must come first: IsSet turns the coordinates into array indices, and a negative
// one would read outside the plane.
bool LiveAt(const TBitPlanes& plane, std::int32_t x, std::int32_t y) { return IsOnBoard(x, y) && IsSet(plane, x, y); }

// A dead cell just beyond the edge that the rule would bring to life: on an
// open plane the phase would not repeat as it does against the wall. Cells
// further out have no live neighbours.
bool BirthBeyondEdge(const TBitPlanes& plane, const TRuleActions& actions) {
    const auto born = [&](std::int32_t x, std::int32_t y) {
        std::int32_t count = 0;
        for (std::int32_t dx = -1; dx <= 1; ++dx) {
            for (std::int32_t dy = -1; dy <= 1; ++dy) count += LiveAt(plane, x + dx, y + dy) ? 1 : 0;
        }
        // The cell itself is off the board and adds nothing to the count. Birth on 0 is left to
        // Describe. Example: live cells at (0, 4), (0, 5) and (0, 6) give (-1, 5) a count of 3, so
        // bit 3 of `birth` decides.
        return count > 0 && (actions.birth >> count & 1U) != 0;
    };
    // Running from -1 to kBoardSide includes the four corners outside the board.
    for (std::int32_t i = -1; i <= kBoardSide; ++i) {
        if (born(i, -1) || born(i, kBoardSide) || born(-1, i) || born(kBoardSide, i)) return true;
    }
    return false;
}

TCellRect BoxOf(const std::vector<std::vector<TCellPoint>>& phases) {
    std::int32_t left = kBoardSide, top = kBoardSide, right = -1, bottom = -1;
    for (const auto& phase : phases) {
        for (const TCellPoint& cell : phase) {
            left = std::min(left, cell.x);
            top = std::min(top, cell.y);
            right = std::max(right, cell.x);
            bottom = std::max(bottom, cell.y);
        }
    }
    return right < 0 ? TCellRect{} : TCellRect{left, top, right - left + 1, bottom - top + 1};
}

// The object whose phases, from the board's phase on, are `lives`.
TLifeObject Describe(const std::vector<TBitPlanes>& lives, const TRuleActions& actions, bool coded) {
    // `lives` must not be empty, as its first phase supplies the cells and, for an uncoded name,
    // the population.
    TLifeObject object;
    object.period = static_cast<std::int64_t>(lives.size());
    std::vector<std::vector<TCellPoint>> phases;
    phases.reserve(lives.size());
    const bool birthOnZero = (actions.birth & 1U) != 0;
    for (const TBitPlanes& live : lives) {
        phases.push_back(CellsOf(live));
        object.populations.push_back(static_cast<std::int32_t>(phases.back().size()));
        // One phase that would grow past the edge is enough. Birth on 0 marks every object,
        // because the empty plane around it would come alive.
        object.heldByWall = object.heldByWall || birthOnZero || BirthBeyondEdge(live, actions);
    }
    object.box = BoxOf(phases);
    object.name = coded ? ApgCode(phases) : OversizeName(object.period, object.populations.front());
    // Moved out last, since the box and the name are worked out from all phases, this one
    // included.
    object.cells = std::move(phases.front());
    return object;
}

// The cluster's phases alone up to its own least period.
std::vector<TBitPlanes> OwnPhases(const TBitPlanes& cluster, const TPackedBoard& onCycle, const TRuleActions& actions,
                                  std::size_t period) {
    TPackedBoard alone = AloneOnBoard(PlaneAnd(onCycle.live, cluster));
    std::vector<TBitPlanes> lives{alone.live};
    for (std::size_t t = 1; t < period; ++t) {
        StepPacked(alone, actions, TTopology::Wall);
        // The first return to the starting phase gives the least period: on a board of period 6,
        // an object repeating after 2 steps leaves with two phases. Without an earlier return, the
        // board's period stands.
        if (std::memcmp(&alone.live, &lives.front(), sizeof alone.live) == 0) return lives;
        lives.push_back(alone.live);
    }
    return lives;
}

} // namespace

std::vector<TLifeObject> SeparateObjects(const TPackedBoard& onCycle, const TRuleTable& rules, std::int64_t period) {
    const TRuleActions actions = RuleActions(rules);
    // A phase may be empty while others are not (birth on 0 fills the board).
    if (period <= 0 || (period == 1 && !onCycle.anyLive)) return {};
    std::vector<TPackedBoard> phases{onCycle};
    // Capped because the period has not been checked against the limit yet; a huge one would
    // otherwise reserve memory for every generation.
    phases.reserve(static_cast<std::size_t>(std::min(period, kMostSeparatedPeriod)));
    TBitPlanes envelope = onCycle.live;
    if (period > kMostSeparatedPeriod || PackedPopulation(onCycle) > kMostSeparatedPopulation) {
        std::vector<TBitPlanes> lives{onCycle.live};
        TPackedBoard board = onCycle;
        for (std::int64_t t = 1; t < period; ++t) {
            StepPacked(board, actions, TTopology::Wall);
            // The state given plus t = 1 to 999 make at most 1000 stored phases, however long the
            // period.
            if (t < kMostSeparatedPeriod) lives.push_back(board.live);
        }
        TLifeObject whole = Describe(lives, actions, false);
        // Describe takes the period from the number of stored phases, 1000 for a period of 1500,
        // so the period and the name are set again from the real one.
        whole.period = period;
        whole.name = OversizeName(period, whole.populations.front());
        return {whole};
    }
    for (std::int64_t t = 1; t < period; ++t) {
        TPackedBoard next = phases.back();
        StepPacked(next, actions, TTopology::Wall);
        // phases[t] is the board t generations on, the indexing Departure relies on; the envelope
        // gathers cells live in any of them.
        envelope = PlaneOr(envelope, next.live);
        phases.push_back(next);
    }
    if (!PlaneAny(envelope)) return {};
    const std::vector<TBitPlanes> clusters = IndependentClusters(TouchingClusters(envelope), phases, actions);
    std::vector<TLifeObject> objects;
    for (const TBitPlanes& cluster : clusters) {
        // Starts from `onCycle`, so the first phase of every object is the one the board itself
        // shows.
        objects.push_back(Describe(OwnPhases(cluster, onCycle, actions, phases.size()), actions, true));
    }
    std::sort(objects.begin(), objects.end(), [](const TLifeObject& a, const TLifeObject& b) {
        // An object with no cells in the board's phase gets a column past the last one and so
        // sorts behind those that have some.
        const TCellPoint p = a.cells.empty() ? TCellPoint{kBoardSide, 0} : a.cells.front();
        const TCellPoint q = b.cells.empty() ? TCellPoint{kBoardSide, 0} : b.cells.front();
        return p.x != q.x ? p.x < q.x : p.y < q.y;
    });
    return objects;
}

TObjectSurvey SurveyObjects(const TPackedBoard& start, const TRuleTable& rules, std::int64_t budget,
                            TTopology topology) {
    TObjectSurvey survey;
    survey.analysis = AnalyseFate(start, rules, budget, topology);
    const TFate& fate = survey.analysis.fate;
    // The analysis is still returned; the object list stays empty.
    if (fate.kind == TFateKind::None || fate.kind == TFateKind::Dies || topology == TTopology::Torus) return survey;
    const TRuleActions actions = RuleActions(rules);
    TPackedBoard board = start;
    // SeparateObjects expects a state already on the cycle, so the generations leading up to it
    // are stepped first; a transient of 0 leaves the start as it is.
    for (std::int64_t t = 0; t < fate.transient; ++t) StepPacked(board, actions, TTopology::Wall);
    survey.objects = SeparateObjects(board, rules, fate.period);
    return survey;
}
