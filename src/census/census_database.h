// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <cstdint>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "census/census_error.h"
#include "census/census_rule_rows.h"
#include "census/census_run.h"
#include "census/census_versions.h"
#include "census/rule_summary.h"
#include "engine/topology.h"

class TCensusConnection;

// A census kept in SQLite (schema_version 2): the parameters, one row per
// (rule, root, soup) with its fate and the objects of its final cycle, and one
// row per rule with its summary, object counts and thumbnail, derived from its
// soup rows and rewritten whenever they change. A rule's new soup rows and its
// rules row are written in one transaction. A census of schema_version 1,
// written before objects were counted, is read (and merged, which finds the
// objects of its soups) but never added to.

class TCensusDatabase {
public:
    // Opens the census at `path`, or creates it with `maxGens`, `topology`
    // and `programVersion` where there is no file or an empty one. A census
    // with another max_gens or topology, or one without objects, is refused.
    // A census written before topologies were kept is on the wall.
    TCensusDatabase(const std::string& path, std::int64_t maxGens, const std::string& programVersion,
                    TTopology topology);
    // Opens an existing census to read, whatever its max_gens and schema.
    explicit TCensusDatabase(const std::string& path);
    TCensusDatabase(const TCensusDatabase&) = delete;
    TCensusDatabase& operator=(const TCensusDatabase&) = delete;
    // An open transaction is rolled back.
    ~TCensusDatabase();

    const std::string& Path() const;
    std::int64_t MaxGens() const { return parameters_.maxGens; }
    TTopology Topology() const { return parameters_.topology; }
    // Whether its soups carry their objects: not in a census of schema_version 1.
    bool HasObjects() const { return parameters_.HasObjects(); }

    // The soups first..last of `root` stored for `rule`, ascending.
    std::vector<std::int64_t> StoredSoups(std::int32_t rule, const std::string& root, std::int64_t first,
                                          std::int64_t last);
    // Every soup row of `rule`, with its objects where the census has them.
    std::vector<TSoupRecord> Soups(std::int32_t rule);
    std::int64_t SoupCount();
    // The rules that have soup rows, ascending.
    std::vector<std::int32_t> Rules();

    void Begin();
    // Writes the rules rows of the rules added to since Begin, then commits.
    void Commit();
    // The unit's soup rows; its rule's rules row is recomputed from all its
    // soups at the next Commit (at once outside a transaction). A rule's row
    // is thus read back once a transaction, however many of its units it holds.
    void Add(const TCensusUnit& unit, const TUnitResult& result);

    // Merges `inputs` into a new census at `output` (replaced whole, and only
    // once all is well): every soup row once, a row met twice must agree in
    // every column and object; the rules rows recomputed from the union. The
    // soups of an input without objects are run again, on `threads` threads
    // (0: one per core), for their objects, and must agree with it in their fate.
    static void Merge(const std::vector<std::string>& inputs, const std::string& output,
                      const std::string& programVersion, unsigned threads = 0);

private:
    TCensusDatabase(const std::string& path, int flags);
    // Reads its parameters, whatever its version, and readies its rules rows.
    void LoadParameters();

    // The file, whose tables census_soup_rows and ruleRows_ read and write.
    std::unique_ptr<TCensusConnection> connection_;
    TCensusParameters parameters_;
    std::unique_ptr<TRuleRows> ruleRows_;
    // Added to in the open transaction: the rules, and each unit's first thumbnail.
    std::set<std::int32_t> addedRules_;
    TThumbnails addedThumbnails_;
};
