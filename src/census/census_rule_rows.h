// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <tuple>

#include "census/soup_fate.h"
#include "engine/topology.h"

class TCensusConnection;

// The rules and rule_objects tables: one row per rule, its summary over its
// soup rows with its object counts and thumbnail, rewritten whenever they
// change.

using TSoupKey = std::tuple<std::int32_t, std::string, std::int64_t>; // rule, root, soup
using TThumbnails = std::map<TSoupKey, TThumbnail>;

class TRuleRows {
public:
    // `withObjects`: the census's soups carry their objects.
    TRuleRows(TCensusConnection& connection, std::int64_t maxGens, TTopology topology, bool withObjects);
    TRuleRows(const TRuleRows&) = delete;
    TRuleRows& operator=(const TRuleRows&) = delete;
    ~TRuleRows();

    // Rewrites the rules row of `rule` from its soup rows; the thumbnail of
    // its smallest soup comes from `thumbnails` or the stored row if either
    // has it, else that soup is run again.
    void Rewrite(std::int32_t rule, const TThumbnails& thumbnails);

private:
    TCensusConnection& connection_;
    std::int64_t maxGens_;
    TTopology topology_;
    bool withObjects_;
    std::unique_ptr<TSoupRunner> runner_; // for a thumbnail that must be run again
};

// Adds the thumbnails of the rules rows of `connection`'s census to `thumbnails`.
void ReadThumbnails(TCensusConnection& connection, TThumbnails& thumbnails);
