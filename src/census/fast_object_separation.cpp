// SPDX-License-Identifier: GPL-3.0-or-later
// The census's fast form of SeparateObjects; the tests in
// tests/census/soup_objects_test.cpp keep the two equal (see the header).
#include "census/fast_object_separation.h"

#include <algorithm>
#include <array>
#include <string>
#include <tuple>
#include <utility>

#include "census/fast_separation_clusters.h"
#include "census/fast_separation_names.h"
#include "census/fast_separation_planes.h"
#include "census/fast_separation_wall.h"
#include "engine/apgcode.h"
#include "engine/board_state.h"
#include "engine/object_separation.h"

namespace {

// Unlabels the envelope on the way out.
class TUnlabel {
public:
    TUnlabel(TEnvelopeClusters& clusters, const TBitPlanes& envelope) : clusters(clusters), envelope(envelope) {}
    TUnlabel(const TUnlabel&) = delete;
    TUnlabel& operator=(const TUnlabel&) = delete;
    ~TUnlabel() { clusters.Unlabel(envelope); }

private:
    TEnvelopeClusters& clusters;
    const TBitPlanes& envelope;
};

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
            return std::vector<TSoupObjectCount>{
                {OversizeName(period, population), WholeHeldByWall(atT, actions, period), 1}};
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
                for (std::size_t i = 1; i <= static_cast<std::size_t>(kBoardSide); ++i)
                    envelope.word[k][i] |= board.live.word[k][i];
            }
        }
        // Under birth on 0 a background that comes and goes covers the board:
        // one cluster, without labelling every cell.
        if (birthOnZero && PlaneFull(envelope))
            return std::vector<TSoupObjectCount>{WholeCycle(phases, population, actions)};
        const std::int32_t clusters = clusters_.Label(envelope);
        // Only the envelope's labels are set: they are cleared again on the way out.
        const TUnlabel unlabel{clusters_, envelope};
        if (clusters == 0) return std::vector<TSoupObjectCount>{};
        // SeparateObjects would step each cluster alone over the cycle, past
        // its limit, or there is one cluster, as under birth on 0 a
        // background that comes and goes makes: the whole cycle is one object.
        if (clusters * period > kMostSeparatingSteps || (birthOnZero && clusters == 1))
            return std::vector<TSoupObjectCount>{WholeCycle(phases, population, actions)};
        if (birthOnZero) return std::nullopt;
        clusters_.FindContacts(envelope);
        if (clusters_.HasContacts()) {
            for (std::size_t t = 0; t < phases; ++t) {
                if (clusters_.Departs(phases_[t], phases_[(t + 1) % phases], actions)) return std::nullopt;
            }
        }
        MaskClusters(envelope, clusters);
        std::vector<TSoupObjectCount> kinds;
        for (std::int32_t c = 0; c < clusters; ++c) {
            const std::size_t own = OwnPeriod(c, phases);
            TakeCells(c, own);
            const bool held =
                masks_[static_cast<std::size_t>(c)].TouchesEdge() && ClusterHeldByWall(cells_, own, actions);
            TSoupObjectCount object{names_.Name(cells_, own), held, 1};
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
    // The whole cycle of phases_, `population` cells in the first, as one
    // object, its cells coded unless a phase is too large for that.
    TSoupObjectCount WholeCycle(std::size_t phases, std::int32_t population, const TRuleActions& actions) const {
        bool held = (actions.birth & 1U) != 0;
        bool oversize = false;
        for (std::size_t t = 0; t < phases; ++t) {
            held = held || BirthBeyondEdge(phases_[t], actions);
            oversize = oversize || PlaneOversize(phases_[t]);
        }
        if (oversize) return {OversizeName(static_cast<std::int64_t>(phases), population), held, 1};
        std::vector<std::vector<TCellPoint>> cells(phases);
        for (std::size_t t = 0; t < phases; ++t) {
            EachLive(phases_[t], [&](std::int32_t x, std::int32_t y) { cells[t].push_back({x, y}); });
        }
        return {ApgCode(cells), held, 1};
    }

    // A cluster's cells in the envelope, as bits of the columns it spans.
    struct TClusterMask {
        std::int32_t left = kBoardSide;
        std::int32_t right = -1;
        std::int32_t top = kBoardSide;
        std::int32_t bottom = -1;
        std::size_t offset = 0; // of column `left`'s first word in maskWords_

        bool TouchesEdge() const {
            return left == 0 || top == 0 || right == kBoardSide - 1 || bottom == kBoardSide - 1;
        }
    };

    void MaskClusters(const TBitPlanes& envelope, std::int32_t clusters) {
        masks_.assign(static_cast<std::size_t>(clusters), TClusterMask{});
        EachLive(envelope, [&](std::int32_t x, std::int32_t y) {
            TClusterMask& mask = masks_[static_cast<std::size_t>(clusters_.LabelAt(x, y))];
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
            const TClusterMask& mask = masks_[static_cast<std::size_t>(clusters_.LabelAt(x, y))];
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
    // column.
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

    std::vector<TBitPlanes> phases_;
    TEnvelopeClusters clusters_;
    std::vector<TClusterMask> masks_;
    std::vector<std::uint32_t> maskWords_;
    std::vector<std::vector<TCellPoint>> cells_;
    TCycleNames names_;
};

} // namespace

std::optional<std::vector<TSoupObjectCount>> FastCycleObjects(const TPackedBoard& atT, const TRuleActions& actions,
                                                              std::int64_t period) {
    thread_local TQuickSeparation quick;
    return quick.Objects(atT, actions, period);
}
