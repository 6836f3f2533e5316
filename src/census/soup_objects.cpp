// SPDX-License-Identifier: GPL-3.0-or-later
#include "census/soup_objects.h"

#include <algorithm>
#include <array>
#include <cstring>
#include <optional>
#include <string>
#include <tuple>
#include <unordered_map>

#include "engine/apgcode.h"
#include "engine/object_kinds.h"
#include "engine/object_separation.h"
#include "engine/rule_actions.h"

namespace {

constexpr std::int32_t kSide = kBoardSide;

bool LiveIn(const TBitPlanes& plane, std::int32_t x, std::int32_t y) {
    return ((plane.word[static_cast<std::size_t>(y) / kWordBits][static_cast<std::size_t>(x) + 1] >>
             (static_cast<std::uint32_t>(y) % kWordBits)) &
            1U) != 0;
}

// Calls `cell(x, y)` for every live cell, column by column, as
// SeparateObjects lists an object's cells.
template <typename F> void EachLive(const TBitPlanes& plane, F cell) {
    for (std::int32_t x = 0; x < kSide; ++x) {
        for (std::size_t k = 0; k < kWordsPerColumn; ++k) {
            std::uint32_t word = plane.word[k][static_cast<std::size_t>(x) + 1];
            while (word != 0) {
                cell(x, static_cast<std::int32_t>(k * kWordBits) + __builtin_ctz(word));
                word &= word - 1;
            }
        }
    }
}

// Two live cells two apart (half of the ring, the other half by symmetry):
// a cell between them sees both.
constexpr std::array<std::pair<std::int32_t, std::int32_t>, 8> kRingHalf = {
    {{2, -2}, {2, -1}, {2, 0}, {2, 1}, {2, 2}, {1, -2}, {1, 2}, {0, 2}}};

// Separates the cycle without running any cluster alone, where that gives
// what SeparateObjects gives: without birth on 0, a cluster's cells (those
// live in some phase, touching) run alone as on the board unless a cell has
// live neighbours of two clusters in one phase. Where no cell has, the
// clusters are the objects; where one has, SeparateObjects decides. The
// buffers and the names found are kept from soup to soup.
class TQuickSeparation {
public:
    std::optional<std::vector<TSoupObjectCount>> Objects(const TPackedBoard& atT, const TRuleActions& actions,
                                                         std::int64_t period) {
        const std::int32_t population = PackedPopulation(atT);
        if (period > kMostSeparatedPeriod || population > kMostSeparatedPopulation)
            return std::vector<TSoupObjectCount>{{OversizeName(period, population), Whole(atT, actions, period), 1}};
        const bool birthOnZero = (actions.birth & 1U) != 0;
        const auto phases = static_cast<std::size_t>(period);
        if (phases_.size() < phases) phases_.resize(phases);
        TPackedBoard board = atT;
        TBitPlanes envelope = atT.live;
        phases_[0] = atT.live;
        for (std::size_t t = 1; t < phases; ++t) {
            StepPacked(board, actions, TTopology::Wall);
            phases_[t] = board.live;
            for (std::size_t k = 0; k < kWordsPerColumn; ++k) {
                for (std::size_t i = 1; i <= static_cast<std::size_t>(kSide); ++i)
                    envelope.word[k][i] |= board.live.word[k][i];
            }
        }
        // Under birth on 0 a background that comes and goes covers the board:
        // one cluster, without labelling every cell.
        if (birthOnZero && Full(envelope))
            return std::vector<TSoupObjectCount>{WholeCycle(phases, population, actions)};
        const std::int32_t clusters = Label(envelope);
        // Only the envelope's labels are set: they are cleared again on the way out.
        const TUnlabel unlabel{*this, envelope};
        if (clusters == 0) return std::vector<TSoupObjectCount>{};
        // SeparateObjects would step each cluster alone over the cycle, past
        // its limit, or there is one cluster, as under birth on 0 a
        // background that comes and goes makes: the whole cycle is one object.
        if (clusters * period > kMostSeparatingSteps || (birthOnZero && clusters == 1))
            return std::vector<TSoupObjectCount>{WholeCycle(phases, population, actions)};
        if (birthOnZero) return std::nullopt;
        FindContacts(envelope);
        if (!contacts_.empty()) {
            for (std::size_t t = 0; t < phases; ++t) {
                if (Departs(phases_[t], phases_[(t + 1) % phases], actions)) return std::nullopt;
            }
        }
        MaskClusters(envelope, clusters);
        std::vector<TSoupObjectCount> kinds;
        for (std::int32_t c = 0; c < clusters; ++c) {
            const std::size_t own = OwnPeriod(c, phases);
            TakeCells(c, own);
            const bool held = masks_[static_cast<std::size_t>(c)].TouchesEdge() && HeldByWall(own, actions);
            TSoupObjectCount object{Name(own), held, 1};
            const auto same = std::find_if(kinds.begin(), kinds.end(), [&](const TSoupObjectCount& kind) {
                return kind.name == object.name && kind.heldByWall == object.heldByWall;
            });
            if (same != kinds.end()) {
                ++same->count;
            } else {
                kinds.push_back(std::move(object));
            }
        }
        std::sort(kinds.begin(), kinds.end(), [](const TSoupObjectCount& a, const TSoupObjectCount& b) {
            return std::tuple(-a.count, a.name, a.heldByWall) < std::tuple(-b.count, b.name, b.heldByWall);
        });
        return kinds;
    }

private:
    // Column by column, as EachLive goes.
    static std::size_t At(std::int32_t x, std::int32_t y) { return static_cast<std::size_t>(x * kSide + y); }

    class TUnlabel {
    public:
        TUnlabel(TQuickSeparation& separation, const TBitPlanes& envelope)
            : separation(separation), envelope(envelope) {}
        TUnlabel(const TUnlabel&) = delete;
        TUnlabel& operator=(const TUnlabel&) = delete;
        ~TUnlabel() {
            EachLive(envelope, [&](std::int32_t x, std::int32_t y) { separation.label_[At(x, y)] = -1; });
        }

    private:
        TQuickSeparation& separation;
        const TBitPlanes& envelope;
    };

    // Labels the envelope's touching clusters 0, 1, ...; every other cell
    // stays -1.
    std::int32_t Label(const TBitPlanes& envelope) {
        std::int32_t clusters = 0;
        EachLive(envelope, [&](std::int32_t x, std::int32_t y) {
            if (label_[At(x, y)] >= 0) return;
            label_[At(x, y)] = clusters;
            stack_.assign(1, {x, y});
            while (!stack_.empty()) {
                const TCellPoint cell = stack_.back();
                stack_.pop_back();
                for (std::int32_t dx = -1; dx <= 1; ++dx) {
                    for (std::int32_t dy = -1; dy <= 1; ++dy) {
                        const std::int32_t nx = cell.x + dx, ny = cell.y + dy;
                        if (nx < 0 || ny < 0 || nx >= kSide || ny >= kSide || label_[At(nx, ny)] >= 0 ||
                            !LiveIn(envelope, nx, ny))
                            continue;
                        label_[At(nx, ny)] = clusters;
                        stack_.push_back({nx, ny});
                    }
                }
            }
            ++clusters;
        });
        return clusters;
    }

    // The cells with live neighbours of two clusters in the envelope: in any
    // one phase, only they can have live neighbours of two clusters. Two
    // clusters come no nearer than two cells apart.
    void FindContacts(const TBitPlanes& envelope) {
        contacts_.clear();
        TBitPlanes listed{};
        EachLive(envelope, [&](std::int32_t x, std::int32_t y) {
            const std::int32_t own = label_[At(x, y)];
            for (const auto& [dx, dy] : kRingHalf) {
                const std::int32_t nx = x + dx, ny = y + dy;
                if (nx < 0 || ny < 0 || nx >= kSide || ny >= kSide || label_[At(nx, ny)] < 0 ||
                    label_[At(nx, ny)] == own)
                    continue;
                // The cells beside both.
                for (std::int32_t cx = std::max(x, nx) - 1; cx <= std::min(x, nx) + 1; ++cx) {
                    for (std::int32_t cy = std::max(y, ny) - 1; cy <= std::min(y, ny) + 1; ++cy) {
                        if (cx < 0 || cy < 0 || cx >= kSide || cy >= kSide || LiveIn(listed, cx, cy)) continue;
                        SetBit(listed, cx, cy);
                        contacts_.push_back({cx, cy});
                    }
                }
            }
        });
    }

    // Whether some cluster, run alone from `live` for one generation, would
    // not be `next` within it. Only a cell with live neighbours of two
    // clusters can tell, so only the contacts are looked at: elsewhere a cell
    // sees its own cluster alone, or no live cell, where without birth on 0
    // it stays dead on the board too, or it would have touched the cells that
    // made it live.
    bool Departs(const TBitPlanes& live, const TBitPlanes& next, const TRuleActions& actions) const {
        return std::any_of(contacts_.begin(), contacts_.end(),
                           [&](const TCellPoint& cell) { return CellDeparts(live, next, cell.x, cell.y, actions); });
    }

    // Whether the cell at (x, y) of a cluster's run alone differs from the
    // board's, for a cluster among its live neighbours.
    bool CellDeparts(const TBitPlanes& live, const TBitPlanes& next, std::int32_t x, std::int32_t y,
                     const TRuleActions& actions) const {
        if (x < 0 || y < 0 || x >= kSide || y >= kSide) return false;
        std::array<std::int32_t, 9> labels{};
        std::array<std::int32_t, 9> counts{};
        std::size_t seen = 0;
        for (std::int32_t dx = -1; dx <= 1; ++dx) {
            for (std::int32_t dy = -1; dy <= 1; ++dy) {
                const std::int32_t nx = x + dx, ny = y + dy;
                if ((dx == 0 && dy == 0) || nx < 0 || ny < 0 || nx >= kSide || ny >= kSide || !LiveIn(live, nx, ny))
                    continue;
                const std::int32_t label = label_[At(nx, ny)];
                std::size_t i = 0;
                while (i < seen && labels[i] != label) ++i;
                if (i == seen) labels[seen++] = label;
                ++counts[i];
            }
        }
        const std::int32_t here = label_[At(x, y)];
        const bool liveHere = LiveIn(live, x, y);
        // A live cell is its cluster's even with none of it around.
        if (liveHere && std::find(labels.begin(), labels.begin() + static_cast<std::ptrdiff_t>(seen), here) ==
                            labels.begin() + static_cast<std::ptrdiff_t>(seen))
            labels[seen++] = here;
        for (std::size_t i = 0; i < seen; ++i) {
            const bool mine = here == labels[i];
            const std::uint32_t rule = mine && liveHere ? actions.keep : actions.birth;
            const bool alone = ((rule >> counts[i]) & 1U) != 0;
            if (alone != (mine && LiveIn(next, x, y))) return true;
        }
        return false;
    }

    // The whole cycle of phases_, `population` cells in the first, as one
    // object, its cells coded unless a phase is too large for that.
    TSoupObjectCount WholeCycle(std::size_t phases, std::int32_t population, const TRuleActions& actions) const {
        bool held = (actions.birth & 1U) != 0;
        bool oversize = false;
        for (std::size_t t = 0; t < phases; ++t) {
            held = held || BirthBeyondEdge(phases_[t], actions);
            oversize = oversize || Oversize(phases_[t]);
        }
        if (oversize) return {OversizeName(static_cast<std::int64_t>(phases), population), held, 1};
        std::vector<std::vector<TCellPoint>> cells(phases);
        for (std::size_t t = 0; t < phases; ++t) {
            EachLive(phases_[t], [&](std::int32_t x, std::int32_t y) { cells[t].push_back({x, y}); });
        }
        return {ApgCode(cells), held, 1};
    }

    static bool Full(const TBitPlanes& plane) {
        for (std::size_t k = 0; k < kWordsPerColumn; ++k) {
            for (std::size_t i = 1; i <= static_cast<std::size_t>(kSide); ++i) {
                if (plane.word[k][i] != ~std::uint32_t{0}) return false;
            }
        }
        return true;
    }

    // Whether the live cells' box is wider or taller than a coded object's.
    static bool Oversize(const TBitPlanes& live) {
        std::int32_t left = kSide, right = -1;
        std::array<std::uint32_t, kWordsPerColumn> rows{};
        for (std::int32_t x = 0; x < kSide; ++x) {
            std::uint32_t any = 0;
            for (std::size_t k = 0; k < kWordsPerColumn; ++k) {
                const std::uint32_t word = live.word[k][static_cast<std::size_t>(x) + 1];
                rows[k] |= word;
                any |= word;
            }
            if (any == 0) continue;
            left = std::min(left, x);
            right = x;
        }
        std::int32_t top = kSide, bottom = -1;
        for (std::size_t k = 0; k < kWordsPerColumn; ++k) {
            if (rows[k] == 0) continue;
            const auto base = static_cast<std::int32_t>(k * kWordBits);
            top = std::min(top, base + __builtin_ctz(rows[k]));
            bottom = base + static_cast<std::int32_t>(kWordBits) - 1 - __builtin_clz(rows[k]);
        }
        return right - left + 1 > kMostCodedSide || bottom - top + 1 > kMostCodedSide;
    }

    // Whether the whole cycle, one object, is held by the wall: birth on 0,
    // or a birth just beyond the edge in one of its first phases (as many as
    // SeparateObjects looks at).
    static bool Whole(const TPackedBoard& atT, const TRuleActions& actions, std::int64_t period) {
        if ((actions.birth & 1U) != 0) return true;
        TPackedBoard board = atT;
        for (std::int64_t t = 0; t < std::min(period, kMostSeparatedPeriod); ++t) {
            if (t > 0) StepPacked(board, actions, TTopology::Wall);
            if (BirthBeyondEdge(board.live, actions)) return true;
        }
        return false;
    }

    // The edge rows and columns of a plane, cell i at bit i.
    static bool BirthBeyondEdge(const TBitPlanes& live, const TRuleActions& actions) {
        std::array<std::array<std::int32_t, kSide + 2>, 4> beyond{};
        bool any = false;
        for (std::int32_t i = 0; i < kSide; ++i) {
            const std::array<bool, 4> edge = {LiveIn(live, i, 0), LiveIn(live, i, kSide - 1), LiveIn(live, 0, i),
                                              LiveIn(live, kSide - 1, i)};
            for (std::size_t e = 0; e < edge.size(); ++e) {
                if (!edge[e]) continue;
                any = true;
                for (std::int32_t d = 0; d <= 2; ++d) ++beyond[e][static_cast<std::size_t>(i + d)];
            }
        }
        return any && Born(beyond, actions);
    }

    // Whether a count of live neighbours of a cell beyond an edge gives birth.
    static bool Born(const std::array<std::array<std::int32_t, kSide + 2>, 4>& beyond, const TRuleActions& actions) {
        for (const auto& edge : beyond) {
            for (const std::int32_t count : edge) {
                if (count > 0 && ((actions.birth >> count) & 1U) != 0) return true;
            }
        }
        return false;
    }

    // A cluster's cells in the envelope, as bits of the columns it spans.
    struct TClusterMask {
        std::int32_t left = kSide;
        std::int32_t right = -1;
        std::int32_t top = kSide;
        std::int32_t bottom = -1;
        std::size_t offset = 0; // of column `left`'s first word in maskWords_

        bool TouchesEdge() const { return left == 0 || top == 0 || right == kSide - 1 || bottom == kSide - 1; }
    };

    void MaskClusters(const TBitPlanes& envelope, std::int32_t clusters) {
        masks_.assign(static_cast<std::size_t>(clusters), TClusterMask{});
        EachLive(envelope, [&](std::int32_t x, std::int32_t y) {
            TClusterMask& mask = masks_[static_cast<std::size_t>(label_[At(x, y)])];
            mask.left = std::min(mask.left, x);
            mask.right = std::max(mask.right, x);
            mask.top = std::min(mask.top, y);
            mask.bottom = std::max(mask.bottom, y);
        });
        std::size_t words = 0;
        for (TClusterMask& mask : masks_) {
            mask.offset = words;
            words += static_cast<std::size_t>(mask.right - mask.left + 1) * kWordsPerColumn;
        }
        maskWords_.assign(words, 0);
        EachLive(envelope, [&](std::int32_t x, std::int32_t y) {
            const TClusterMask& mask = masks_[static_cast<std::size_t>(label_[At(x, y)])];
            maskWords_[MaskWord(mask, x, static_cast<std::size_t>(y) / kWordBits)] |= 1U << (y % kWordBits);
        });
    }

    static std::size_t MaskWord(const TClusterMask& mask, std::int32_t x, std::size_t k) {
        return mask.offset + static_cast<std::size_t>(x - mask.left) * kWordsPerColumn + k;
    }

    // The first phase in which the cluster is as in phase 0, else the cycle's.
    std::size_t OwnPeriod(std::int32_t c, std::size_t phases) const {
        const TClusterMask& mask = masks_[static_cast<std::size_t>(c)];
        const auto same = [&](const TBitPlanes& a, const TBitPlanes& b) {
            for (std::int32_t x = mask.left; x <= mask.right; ++x) {
                for (std::size_t k = 0; k < kWordsPerColumn; ++k) {
                    const auto i = static_cast<std::size_t>(x) + 1;
                    if (((a.word[k][i] ^ b.word[k][i]) & maskWords_[MaskWord(mask, x, k)]) != 0) return false;
                }
            }
            return true;
        };
        for (std::size_t t = 1; t < phases; ++t) {
            if (same(phases_[t], phases_[0])) return t;
        }
        return phases;
    }

    // The cluster's live cells in each of its first `own` phases, column by
    // column, for Begin and End.
    void TakeCells(std::int32_t c, std::size_t own) {
        if (cells_.size() < own) cells_.resize(own);
        const TClusterMask& mask = masks_[static_cast<std::size_t>(c)];
        for (std::size_t t = 0; t < own; ++t) {
            std::vector<TCellPoint>& cells = cells_[t];
            cells.clear();
            for (std::int32_t x = mask.left; x <= mask.right; ++x) {
                for (std::size_t k = 0; k < kWordsPerColumn; ++k) {
                    std::uint32_t word =
                        phases_[t].word[k][static_cast<std::size_t>(x) + 1] & maskWords_[MaskWord(mask, x, k)];
                    while (word != 0) {
                        cells.push_back({x, static_cast<std::int32_t>(k * kWordBits) + __builtin_ctz(word)});
                        word &= word - 1;
                    }
                }
            }
        }
    }

    const TCellPoint* Begin(std::size_t t) const { return cells_[t].data(); }
    const TCellPoint* End(std::size_t t) const { return cells_[t].data() + cells_[t].size(); }

    // Its apgcode, from the names already found for the same phases: a name
    // depends only on the shapes of the phases, each wherever it lies, not
    // on their order (every phase in every orientation is tried), so the same
    // oscillator met in another phase or place is named once.
    std::string Name(std::size_t own) {
        constexpr std::size_t kMostKeyBytes = std::size_t{1} << 26; // kept names, key bytes in all
        shapes_.resize(own);
        for (std::size_t t = 0; t < own; ++t) {
            const TCellPoint* const begin = Begin(t);
            const TCellPoint* const end = End(t);
            // Column by column: the first cell is in the leftmost column.
            const std::int32_t left = begin == end ? 0 : begin->x;
            std::int32_t top = kSide;
            for (const TCellPoint* cell = begin; cell != end; ++cell) top = std::min(top, cell->y);
            std::string& shape = shapes_[t];
            shape.resize(2 * static_cast<std::size_t>(end - begin));
            std::size_t at = 0;
            for (const TCellPoint* cell = begin; cell != end; ++cell) {
                shape[at++] = static_cast<char>(cell->x - left);
                shape[at++] = static_cast<char>(cell->y - top);
            }
        }
        std::sort(shapes_.begin(), shapes_.begin() + static_cast<std::ptrdiff_t>(own));
        key_.clear();
        for (std::size_t t = 0; t < own; ++t) {
            key_ += shapes_[t];
            key_ += '\xff';
        }
        if (const auto known = names_.find(key_); known != names_.end()) return known->second;
        if (keyBytes_ > kMostKeyBytes) {
            names_.clear();
            keyBytes_ = 0;
        }
        keyBytes_ += key_.size();
        return names_.emplace(key_, ApgCode(PhaseSpans(own))).first->second;
    }

    // The cluster's cells in its first `own` phases.
    const std::vector<TPhaseCells>& PhaseSpans(std::size_t own) {
        spans_.clear();
        for (std::size_t t = 0; t < own; ++t) spans_.emplace_back(Begin(t), End(t));
        return spans_;
    }

    // Whether a dead cell just beyond the edge would be born in one of its
    // phases, as SeparateObjects marks an object held by the wall. Only a
    // cluster that reaches the edge in some phase can be.
    bool HeldByWall(std::size_t own, const TRuleActions& actions) {
        const auto onEdge = [](const TCellPoint& cell) {
            return cell.x == 0 || cell.y == 0 || cell.x == kSide - 1 || cell.y == kSide - 1;
        };
        for (std::size_t t = 0; t < own; ++t) {
            if (std::none_of(Begin(t), End(t), onEdge)) continue;
            // Live neighbours of the cells beyond each edge, index i + 1 for i = -1..96.
            std::array<std::array<std::int32_t, kSide + 2>, 4> beyond{};
            bool any = false;
            for (const TCellPoint* cell = Begin(t); cell != End(t); ++cell) {
                const auto mark = [&](std::size_t edge, std::int32_t along) {
                    for (std::int32_t d = -1; d <= 1; ++d) ++beyond[edge][static_cast<std::size_t>(along + d + 1)];
                    any = true;
                };
                if (cell->y == 0) mark(0, cell->x);
                if (cell->y == kSide - 1) mark(1, cell->x);
                if (cell->x == 0) mark(2, cell->y);
                if (cell->x == kSide - 1) mark(3, cell->y);
            }
            if (any && Born(beyond, actions)) return true;
        }
        return false;
    }

    std::vector<TBitPlanes> phases_;
    std::array<std::int32_t, static_cast<std::size_t>(kSide* kSide)> label_ = [] {
        std::array<std::int32_t, static_cast<std::size_t>(kSide * kSide)> none{};
        none.fill(-1);
        return none;
    }();
    std::vector<TCellPoint> stack_;
    std::vector<TCellPoint> contacts_;
    std::vector<TClusterMask> masks_;
    std::vector<std::uint32_t> maskWords_;
    std::vector<std::vector<TCellPoint>> cells_;
    std::vector<std::string> shapes_;
    std::vector<TPhaseCells> spans_;
    std::string key_;
    std::unordered_map<std::string, std::string> names_;
    std::size_t keyBytes_ = 0;
};

} // namespace

std::vector<TSoupObjectCount> SeparatedCycleObjects(const TPackedBoard& atT, const TRuleTable& rules,
                                                    const TSoupFate& fate) {
    if (fate.kind == TFateKind::None || fate.kind == TFateKind::Dies) return {};
    std::vector<TSoupObjectCount> counts;
    for (const TObjectKind& kind : CountObjectKinds(SeparateObjects(atT, rules, fate.period))) {
        counts.push_back({kind.name, kind.heldByWall, kind.count});
    }
    return counts;
}

std::vector<TSoupObjectCount> CycleObjects(const TPackedBoard& atT, const TRuleTable& rules, const TSoupFate& fate) {
    if (fate.kind == TFateKind::None || fate.kind == TFateKind::Dies) return {};
    thread_local TQuickSeparation quick;
    if (auto objects = quick.Objects(atT, RuleActions(rules), fate.period)) return std::move(*objects);
    return SeparatedCycleObjects(atT, rules, fate);
}

std::int64_t ObjectTotal(const std::vector<TSoupObjectCount>& kinds) {
    std::int64_t total = 0;
    for (const TSoupObjectCount& kind : kinds) total += kind.count;
    return total;
}
