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

struct sqlite3;
struct sqlite3_stmt;

// A census kept in SQLite (schema_version 1): the parameters, one row per
// (rule, root, soup) with its fate, and one row per rule with its summary and
// thumbnail, derived from its soup rows and rewritten whenever they change.
// A rule's new soup rows and its rules row are written in one transaction.

enum class TCensusErrorCode {
    Open,         // the file cannot be opened or created: `detail`
    NotACensus,   // the file is no census of ours (or of another schema)
    OtherMaxGens, // it holds a census with max_gens `storedMaxGens`, not `maxGens`
    Disagree,     // (rule, root, soup) is stored with another fate than in `path`
    Write,        // reading or writing failed: `detail`
};

class TCensusError : public std::runtime_error {
public:
    TCensusError(TCensusErrorCode code, std::string path, std::string detail = {});
    TCensusErrorCode code;
    std::string path;
    std::string detail;
    std::int64_t storedMaxGens = 0;
    std::int64_t maxGens = 0;
    std::int32_t rule = 0;
    std::string root;
    std::int64_t soup = 0;
};

class TCensusDatabase {
public:
    // Opens the census at `path`, or creates it with `maxGens` and
    // `programVersion` where there is no file or an empty one. A census with
    // another max_gens is refused.
    TCensusDatabase(const std::string& path, std::int64_t maxGens, const std::string& programVersion);
    // Opens an existing census to read, whatever its max_gens.
    explicit TCensusDatabase(const std::string& path);
    TCensusDatabase(const TCensusDatabase&) = delete;
    TCensusDatabase& operator=(const TCensusDatabase&) = delete;
    // An open transaction is rolled back.
    ~TCensusDatabase();

    const std::string& Path() const { return path_; }
    std::int64_t MaxGens() const { return maxGens_; }

    // The soups first..last of `root` stored for `rule`, ascending.
    std::vector<std::int64_t> StoredSoups(std::int32_t rule, const std::string& root, std::int64_t first,
                                          std::int64_t last);
    // Every soup row of `rule`.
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
    // every column; the rules rows recomputed from the union.
    static void Merge(const std::vector<std::string>& inputs, const std::string& output,
                      const std::string& programVersion);

private:
    using TSoupKey = std::tuple<std::int32_t, std::string, std::int64_t>; // rule, root, soup
    TCensusDatabase(const std::string& path, int flags);
    void Execute(const char* sql);
    // The schema and parameters, unless the file holds tables already.
    void CreateSchema(std::int64_t maxGens, const std::string& programVersion);
    std::int64_t ReadMaxGens();
    // Inserts a soup row; false if one was there already.
    bool InsertSoup(std::int32_t rule, const std::string& root, std::int64_t soup, const TSoupFate& fate);
    void CheckSame(const std::string& input, std::int32_t rule, const TSoupRecord& record);
    // Rewrites the rules row of `rule`; the thumbnail of its smallest soup comes
    // from `thumbnails` or the stored row if either has it, else it is run again.
    void RewriteRule(std::int32_t rule, const std::map<TSoupKey, TThumbnail>& thumbnails);
    [[noreturn]] void Fail() const;
    // The statement for `sql`, prepared once and reset for reuse.
    sqlite3_stmt* Statement(const char* sql);

    std::string path_;
    sqlite3* db_ = nullptr;
    std::int64_t maxGens_ = 0;
    bool inTransaction_ = false;
    std::unique_ptr<TSoupRunner> runner_; // for a thumbnail that must be run again
    // Added to in the open transaction: the rules, and each unit's first thumbnail.
    std::set<std::int32_t> addedRules_;
    std::map<TSoupKey, TThumbnail> addedThumbnails_;
    std::map<std::string, sqlite3_stmt*> statements_;
};
