// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <cstdint>
#include <map>
#include <memory>
#include <set>
#include <stdexcept>
#include <string>
#include <tuple>
#include <vector>

#include "census/census_run.h"
#include "census/rule_summary.h"
#include "engine/topology.h"

struct sqlite3;
struct sqlite3_stmt;

// A census kept in SQLite (schema_version 2): the parameters, one row per
// (rule, root, soup) with its fate and the objects of its final cycle, and one
// row per rule with its summary, object counts and thumbnail, derived from its
// soup rows and rewritten whenever they change. A rule's new soup rows and its
// rules row are written in one transaction. A census of schema_version 1,
// written before objects were counted, is read (and merged, which finds the
// objects of its soups) but never added to.

enum class TCensusErrorCode {
    Open,          // the file cannot be opened or created: `detail`
    NotACensus,    // the file is no census of ours (or of another schema)
    NoObjects,     // a census of schema_version 1, without objects, cannot be added to
    OtherMaxGens,  // it holds a census with max_gens `storedMaxGens`, not `maxGens`
    OtherTopology, // it holds a census on `storedTopology`, not `topology`
    Disagree,      // (rule, root, soup) is stored with another fate than in `path`
                   // (`detail` "run again": than it has when run again)
    Write,         // reading or writing failed: `detail`
};

class TCensusError : public std::runtime_error {
public:
    TCensusError(TCensusErrorCode code, std::string path, std::string detail = {});
    TCensusErrorCode code;
    std::string path;
    std::string detail;
    std::int64_t storedMaxGens = 0;
    std::int64_t maxGens = 0;
    TTopology storedTopology = TTopology::Wall;
    TTopology topology = TTopology::Wall;
    std::int32_t rule = 0;
    std::string root;
    std::int64_t soup = 0;
};

class TCensusDatabase {
public:
    // Opens the census at `path`, or creates it with `maxGens`, `topology`
    // and `programVersion` where there is no file or an empty one. A census
    // with another max_gens or topology, or one without objects, is refused.
    // A census written before topologies were kept is on the wall.
    TCensusDatabase(const std::string& path, std::int64_t maxGens, const std::string& programVersion,
                    TTopology topology = TTopology::Wall);
    // Opens an existing census to read, whatever its max_gens and schema.
    explicit TCensusDatabase(const std::string& path);
    TCensusDatabase(const TCensusDatabase&) = delete;
    TCensusDatabase& operator=(const TCensusDatabase&) = delete;
    // An open transaction is rolled back.
    ~TCensusDatabase();

    const std::string& Path() const { return path_; }
    std::int64_t MaxGens() const { return maxGens_; }
    TTopology Topology() const { return topology_; }
    // Whether its soups carry their objects: not in a census of schema_version 1.
    bool HasObjects() const { return schemaVersion_ >= 2; }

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
    using TSoupKey = std::tuple<std::int32_t, std::string, std::int64_t>; // rule, root, soup
    TCensusDatabase(const std::string& path, int flags);
    void Execute(const char* sql);
    // The schema and parameters, unless the file holds tables already.
    void CreateSchema(std::int64_t maxGens, const std::string& programVersion, TTopology topology);
    // Reads schema_version and max_gens.
    void ReadParameters();
    // The stored objects of one soup, in TSoupFate's order.
    std::vector<TSoupObjectCount> SoupObjects(std::int32_t rule, const std::string& root, std::int64_t soup);
    // Inserts a soup row and its objects; false if one was there already.
    bool InsertSoup(std::int32_t rule, const std::string& root, std::int64_t soup, const TSoupFate& fate);
    void CheckSame(const std::string& input, std::int32_t rule, const TSoupRecord& record);
    // Inserts a soup row of `input`, or checks it against the one there.
    void Insert(const std::string& input, std::int32_t rule, const TSoupRecord& record);
    // Runs again the soups `rows` of `source`, a census without objects, per
    // (rule, root), and inserts them with their objects; each must agree with
    // its stored fate.
    void AddObjects(const TCensusDatabase& source,
                    const std::map<std::pair<std::int32_t, std::string>, std::vector<TSoupRecord>>& rows,
                    unsigned threads);
    // Rewrites the rules row of `rule`; the thumbnail of its smallest soup comes
    // from `thumbnails` or the stored row if either has it, else it is run again.
    void RewriteRule(std::int32_t rule, const std::map<TSoupKey, TThumbnail>& thumbnails);
    [[noreturn]] void Fail() const;
    // The statement for `sql`, prepared once and reset for reuse.
    sqlite3_stmt* Statement(const char* sql);

    std::string path_;
    sqlite3* db_ = nullptr;
    std::int64_t maxGens_ = 0;
    TTopology topology_ = TTopology::Wall;
    std::int64_t schemaVersion_ = 0;
    bool inTransaction_ = false;
    std::unique_ptr<TSoupRunner> runner_; // for a thumbnail that must be run again
    // Added to in the open transaction: the rules, and each unit's first thumbnail.
    std::set<std::int32_t> addedRules_;
    std::map<TSoupKey, TThumbnail> addedThumbnails_;
    std::map<std::string, sqlite3_stmt*> statements_;
};
