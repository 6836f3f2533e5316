// SPDX-License-Identifier: GPL-3.0-or-later
#include "census/census_database.h"

#include <sqlite3.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <charconv>
#include <cstdio>
#include <filesystem>

#include "engine/rule_number.h"
#include "census/soup.h"
#include "census/soup_objects.h"
#include "engine/rule_notation.h"

namespace {

constexpr const char* kSchema = R"(
CREATE TABLE parameters(key TEXT PRIMARY KEY, value TEXT NOT NULL);
CREATE TABLE soups(
  rule INTEGER NOT NULL,
  root TEXT NOT NULL,
  soup INTEGER NOT NULL,
  fate TEXT NOT NULL,
  transient INTEGER,
  period INTEGER,
  population INTEGER NOT NULL,
  min_population INTEGER NOT NULL,
  max_population INTEGER NOT NULL,
  generations INTEGER NOT NULL,
  objects INTEGER,
  PRIMARY KEY(rule, root, soup)) WITHOUT ROWID;
CREATE TABLE soup_objects(
  rule INTEGER NOT NULL,
  root TEXT NOT NULL,
  soup INTEGER NOT NULL,
  name TEXT NOT NULL,
  held_by_wall INTEGER NOT NULL,
  count INTEGER NOT NULL,
  PRIMARY KEY(rule, root, soup, name, held_by_wall)) WITHOUT ROWID;
CREATE TABLE rules(
  rule INTEGER PRIMARY KEY,
  bs TEXT NOT NULL,
  codes TEXT NOT NULL,
  soups INTEGER NOT NULL,
  dies INTEGER NOT NULL, still INTEGER NOT NULL,
  oscillates INTEGER NOT NULL, none INTEGER NOT NULL,
  periods TEXT NOT NULL,
  median_transient INTEGER,
  mean_population REAL NOT NULL,
  samples TEXT NOT NULL,
  thumbnail_root TEXT NOT NULL,
  thumbnail_soup INTEGER NOT NULL,
  thumbnail BLOB NOT NULL,
  objects INTEGER NOT NULL);
CREATE TABLE rule_objects(
  rule INTEGER NOT NULL,
  name TEXT NOT NULL,
  held_by_wall INTEGER NOT NULL,
  count INTEGER NOT NULL,
  soups INTEGER NOT NULL,
  PRIMARY KEY(rule, name, held_by_wall)) WITHOUT ROWID;
)";

// Version 1 had no objects: no objects columns, no soup_objects and
// rule_objects tables. It is still read, never written.
constexpr std::int64_t kSchemaVersion = 2;
constexpr std::int64_t kFirstSchemaVersion = 1;

// The order of TSoupFate::objects.
constexpr const char* kObjectOrder = "count DESC, name, held_by_wall";

void BindText(sqlite3_stmt* statement, int at, const std::string& text) {
    sqlite3_bind_text(statement, at, text.data(), static_cast<int>(text.size()), SQLITE_TRANSIENT);
}

std::string ColumnText(sqlite3_stmt* statement, int at) {
    const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(statement, at));
    return text != nullptr ? std::string(text, static_cast<std::size_t>(sqlite3_column_bytes(statement, at)))
                           : std::string();
}

// Columns at..at + 8: root, soup, fate, transient, period, population,
// min_population, max_population, generations; nothing if the fate is unknown.
std::optional<TSoupRecord> ColumnRecord(sqlite3_stmt* statement, int at) {
    TSoupRecord record;
    record.root = ColumnText(statement, at);
    record.soup = sqlite3_column_int64(statement, at + 1);
    const std::optional<TFateKind> kind = FateOfName(ColumnText(statement, at + 2));
    if (!kind) return std::nullopt;
    TSoupFate& fate = record.fate;
    fate.kind = *kind;
    fate.transient = sqlite3_column_int64(statement, at + 3);
    fate.period = sqlite3_column_int64(statement, at + 4);
    fate.population = sqlite3_column_int(statement, at + 5);
    fate.minPopulation = sqlite3_column_int(statement, at + 6);
    fate.maxPopulation = sqlite3_column_int(statement, at + 7);
    fate.generations = sqlite3_column_int64(statement, at + 8);
    return record;
}

// A partial file left behind is only clutter; failing to remove it must not
// hide the error that made it be left.
void RemoveQuietly(const std::string& path) {
    std::error_code ignored;
    std::filesystem::remove(path, ignored);
}

} // namespace

TCensusError::TCensusError(TCensusErrorCode code_, std::string path_, std::string detail_)
    : std::runtime_error(path_ + ": " + detail_), code(code_), path(std::move(path_)), detail(std::move(detail_)) {}

TCensusDatabase::TCensusDatabase(const std::string& path, int flags) : path_(path) {
    if (sqlite3_open_v2(path.c_str(), &db_, flags, nullptr) != SQLITE_OK) {
        const std::string detail = db_ != nullptr ? sqlite3_errmsg(db_) : "out of memory";
        sqlite3_close(db_);
        db_ = nullptr;
        throw TCensusError(TCensusErrorCode::Open, path, detail);
    }
    sqlite3_extended_result_codes(db_, 1);
    // Another process writing the same census: wait for it rather than fail.
    sqlite3_busy_timeout(db_, 10'000);
}

// Once the delegated constructor is done, a throw runs the destructor.
TCensusDatabase::TCensusDatabase(const std::string& path, std::int64_t maxGens, const std::string& programVersion,
                                 TTopology topology)
    : TCensusDatabase(path, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE) {
    if (sqlite3_db_readonly(db_, "main") == 1) {
        throw TCensusError(TCensusErrorCode::Open, path, "permission denied");
    }
    CreateSchema(maxGens, programVersion, topology);
    ReadParameters();
    if (!HasObjects()) throw TCensusError(TCensusErrorCode::NoObjects, path_);
    if (maxGens_ != maxGens) {
        TCensusError error(TCensusErrorCode::OtherMaxGens, path_);
        error.storedMaxGens = maxGens_;
        error.maxGens = maxGens;
        throw error;
    }
    if (topology_ != topology) {
        TCensusError error(TCensusErrorCode::OtherTopology, path_);
        error.storedTopology = topology_;
        error.topology = topology;
        throw error;
    }
}

// Read-write where the file allows it (SQLite falls back to read-only where
// not), so that the journal of a killed census is rolled back, not refused.
TCensusDatabase::TCensusDatabase(const std::string& path) : TCensusDatabase(path, SQLITE_OPEN_READWRITE) {
    ReadParameters();
}

TCensusDatabase::~TCensusDatabase() {
    if (db_ == nullptr) return;
    for (auto& [sql, statement] : statements_) sqlite3_finalize(statement);
    statements_.clear();
    if (inTransaction_) sqlite3_exec(db_, "ROLLBACK", nullptr, nullptr, nullptr);
    sqlite3_close(db_);
    db_ = nullptr;
}

void TCensusDatabase::Fail() const {
    if (sqlite3_errcode(db_) == SQLITE_NOTADB) throw TCensusError(TCensusErrorCode::NotACensus, path_);
    throw TCensusError(TCensusErrorCode::Write, path_, sqlite3_errmsg(db_));
}

sqlite3_stmt* TCensusDatabase::Statement(const char* sql) {
    auto [at, fresh] = statements_.try_emplace(sql, nullptr);
    if (fresh && sqlite3_prepare_v3(db_, sql, -1, SQLITE_PREPARE_PERSISTENT, &at->second, nullptr) != SQLITE_OK) {
        statements_.erase(at);
        Fail();
    }
    sqlite3_reset(at->second);
    sqlite3_clear_bindings(at->second);
    return at->second;
}

void TCensusDatabase::Execute(const char* sql) {
    if (sqlite3_exec(db_, sql, nullptr, nullptr, nullptr) != SQLITE_OK) Fail();
}

void TCensusDatabase::CreateSchema(std::int64_t maxGens, const std::string& programVersion, TTopology topology) {
    // Looked at and made in one write transaction: a census creating the same
    // new file at once waits here and then finds the schema made.
    Begin();
    sqlite3_stmt* tables = Statement("SELECT count(*) FROM sqlite_master");
    if (sqlite3_step(tables) != SQLITE_ROW) Fail();
    const bool fresh = sqlite3_column_int(tables, 0) == 0;
    sqlite3_reset(tables);
    if (!fresh) {
        Commit(); // the parameters are checked after
        return;
    }
    Execute(kSchema);
    sqlite3_stmt* insert = Statement("INSERT INTO parameters(key, value) VALUES (?, ?)");
    const std::pair<const char*, std::string> parameters[] = {{"schema_version", std::to_string(kSchemaVersion)},
                                                              {"program_version", programVersion},
                                                              {"max_gens", std::to_string(maxGens)},
                                                              {"topology", TopologyName(topology)}};
    for (const auto& [key, value] : parameters) {
        sqlite3_reset(insert);
        BindText(insert, 1, key);
        BindText(insert, 2, value);
        if (sqlite3_step(insert) != SQLITE_DONE) Fail();
    }
    Commit();
}

void TCensusDatabase::ReadParameters() {
    sqlite3_stmt* read = nullptr;
    const int prepared = sqlite3_prepare_v2(db_,
                                            "SELECT (SELECT value FROM parameters WHERE key = 'schema_version'), "
                                            "(SELECT value FROM parameters WHERE key = 'max_gens'), "
                                            "(SELECT value FROM parameters WHERE key = 'topology')",
                                            -1, &read, nullptr);
    if (prepared != SQLITE_OK) {
        sqlite3_finalize(read);
        // No parameters table: some other database. A file that is not one
        // at all says so itself.
        if ((prepared & 0xff) == SQLITE_ERROR) throw TCensusError(TCensusErrorCode::NotACensus, path_);
        Fail();
    }
    const auto number = [](const std::string& text) -> std::optional<std::int64_t> {
        std::int64_t value = 0;
        const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
        if (text.empty() || error != std::errc() || end != text.data() + text.size() || value < 0) return std::nullopt;
        return value;
    };
    std::optional<std::int64_t> version;
    std::optional<std::int64_t> maxGens;
    // Censuses from before the torus keep no topology: theirs is the wall.
    std::optional<TTopology> topology = TTopology::Wall;
    if (sqlite3_step(read) == SQLITE_ROW) {
        version = number(ColumnText(read, 0));
        maxGens = number(ColumnText(read, 1));
        if (sqlite3_column_type(read, 2) != SQLITE_NULL) topology = TopologyOfName(ColumnText(read, 2));
    }
    sqlite3_finalize(read);
    if (!version || *version < kFirstSchemaVersion || *version > kSchemaVersion || !maxGens || !topology) {
        throw TCensusError(TCensusErrorCode::NotACensus, path_);
    }
    schemaVersion_ = *version;
    maxGens_ = *maxGens;
    topology_ = *topology;
}

void TCensusDatabase::Begin() {
    Execute("BEGIN IMMEDIATE");
    inTransaction_ = true;
}

void TCensusDatabase::Commit() {
    for (const std::int32_t rule : addedRules_) RewriteRule(rule, addedThumbnails_);
    addedRules_.clear();
    addedThumbnails_.clear();
    Execute("COMMIT");
    inTransaction_ = false;
}

std::vector<std::int64_t> TCensusDatabase::StoredSoups(std::int32_t rule, const std::string& root, std::int64_t first,
                                                       std::int64_t last) {
    sqlite3_stmt* select =
        Statement("SELECT soup FROM soups WHERE rule = ? AND root = ? AND soup BETWEEN ? AND ? ORDER BY soup");
    sqlite3_bind_int(select, 1, rule);
    BindText(select, 2, root);
    sqlite3_bind_int64(select, 3, first);
    sqlite3_bind_int64(select, 4, last);
    std::vector<std::int64_t> soups;
    int status = SQLITE_ROW;
    while ((status = sqlite3_step(select)) == SQLITE_ROW) soups.push_back(sqlite3_column_int64(select, 0));
    if (status != SQLITE_DONE) Fail();
    return soups;
}

std::vector<TSoupRecord> TCensusDatabase::Soups(std::int32_t rule) {
    sqlite3_stmt* select =
        Statement("SELECT root, soup, fate, transient, period, population, min_population, max_population, generations "
                  "FROM soups WHERE rule = ? ORDER BY root, soup");
    sqlite3_bind_int(select, 1, rule);
    std::vector<TSoupRecord> soups;
    int status = SQLITE_ROW;
    while ((status = sqlite3_step(select)) == SQLITE_ROW) {
        std::optional<TSoupRecord> record = ColumnRecord(select, 0);
        if (!record) throw TCensusError(TCensusErrorCode::NotACensus, path_);
        soups.push_back(std::move(*record));
    }
    if (status != SQLITE_DONE) Fail();
    if (!HasObjects()) return soups;
    static const std::string objectsSql =
        std::string(
            "SELECT root, soup, name, held_by_wall, count FROM soup_objects WHERE rule = ? ORDER BY root, soup, ") +
        kObjectOrder;
    sqlite3_stmt* objects = Statement(objectsSql.c_str());
    sqlite3_bind_int(objects, 1, rule);
    auto record = soups.begin();
    while ((status = sqlite3_step(objects)) == SQLITE_ROW) {
        const std::string root = ColumnText(objects, 0);
        const std::int64_t soup = sqlite3_column_int64(objects, 1);
        // Both in (root, soup) order.
        while (record != soups.end() && std::tie(record->root, record->soup) < std::tie(root, soup)) ++record;
        if (record == soups.end() || record->root != root || record->soup != soup) {
            throw TCensusError(TCensusErrorCode::NotACensus, path_);
        }
        record->fate.objects.push_back(
            {ColumnText(objects, 2), sqlite3_column_int(objects, 3) != 0, sqlite3_column_int(objects, 4)});
    }
    if (status != SQLITE_DONE) Fail();
    return soups;
}

std::vector<TSoupObjectCount> TCensusDatabase::SoupObjects(std::int32_t rule, const std::string& root,
                                                           std::int64_t soup) {
    std::vector<TSoupObjectCount> objects;
    if (!HasObjects()) return objects;
    static const std::string sql =
        std::string("SELECT name, held_by_wall, count FROM soup_objects WHERE rule = ? AND root = ? AND soup = ? "
                    "ORDER BY ") +
        kObjectOrder;
    sqlite3_stmt* select = Statement(sql.c_str());
    sqlite3_bind_int(select, 1, rule);
    BindText(select, 2, root);
    sqlite3_bind_int64(select, 3, soup);
    int status = SQLITE_ROW;
    while ((status = sqlite3_step(select)) == SQLITE_ROW) {
        objects.push_back({ColumnText(select, 0), sqlite3_column_int(select, 1) != 0, sqlite3_column_int(select, 2)});
    }
    if (status != SQLITE_DONE) Fail();
    return objects;
}

std::int64_t TCensusDatabase::SoupCount() {
    sqlite3_stmt* count = Statement("SELECT count(*) FROM soups");
    if (sqlite3_step(count) != SQLITE_ROW) Fail();
    const std::int64_t soups = sqlite3_column_int64(count, 0);
    sqlite3_reset(count); // a statement left on a row keeps the file locked
    return soups;
}

std::vector<std::int32_t> TCensusDatabase::Rules() {
    sqlite3_stmt* select = Statement("SELECT DISTINCT rule FROM soups ORDER BY rule");
    std::vector<std::int32_t> rules;
    int status = SQLITE_ROW;
    while ((status = sqlite3_step(select)) == SQLITE_ROW) rules.push_back(sqlite3_column_int(select, 0));
    if (status != SQLITE_DONE) Fail();
    return rules;
}

bool TCensusDatabase::InsertSoup(std::int32_t rule, const std::string& root, std::int64_t soup, const TSoupFate& fate) {
    sqlite3_stmt* insert = Statement(
        "INSERT INTO soups(rule, root, soup, fate, transient, period, population, min_population, max_population, "
        "generations, objects) VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?) ON CONFLICT DO NOTHING");
    sqlite3_bind_int(insert, 1, rule);
    BindText(insert, 2, root);
    sqlite3_bind_int64(insert, 3, soup);
    sqlite3_bind_text(insert, 4, FateName(fate.kind), -1, SQLITE_STATIC);
    if (fate.kind == TFateKind::None) {
        sqlite3_bind_null(insert, 5);
        sqlite3_bind_null(insert, 6);
    } else {
        sqlite3_bind_int64(insert, 5, fate.transient);
        sqlite3_bind_int64(insert, 6, fate.period);
    }
    sqlite3_bind_int(insert, 7, fate.population);
    sqlite3_bind_int(insert, 8, fate.minPopulation);
    sqlite3_bind_int(insert, 9, fate.maxPopulation);
    sqlite3_bind_int64(insert, 10, fate.generations);
    if (fate.kind == TFateKind::None) {
        sqlite3_bind_null(insert, 11);
    } else {
        sqlite3_bind_int64(insert, 11, ObjectTotal(fate.objects));
    }
    if (sqlite3_step(insert) != SQLITE_DONE) Fail();
    if (sqlite3_changes(db_) == 0) return false;
    sqlite3_stmt* object =
        Statement("INSERT INTO soup_objects(rule, root, soup, name, held_by_wall, count) VALUES (?, ?, ?, ?, ?, ?)");
    for (const TSoupObjectCount& kind : fate.objects) {
        sqlite3_reset(object);
        sqlite3_bind_int(object, 1, rule);
        BindText(object, 2, root);
        sqlite3_bind_int64(object, 3, soup);
        BindText(object, 4, kind.name);
        sqlite3_bind_int(object, 5, kind.heldByWall ? 1 : 0);
        sqlite3_bind_int(object, 6, kind.count);
        if (sqlite3_step(object) != SQLITE_DONE) Fail();
    }
    return true;
}

void TCensusDatabase::Add(const TCensusUnit& unit, const TUnitResult& result) {
    for (std::size_t i = 0; i < unit.soups.size(); ++i)
        InsertSoup(unit.rule, unit.root, unit.soups[i], result.fates[i]);
    if (unit.soups.empty()) return;
    const TSoupKey first{unit.rule, unit.root, unit.soups.front()};
    if (!inTransaction_) {
        RewriteRule(unit.rule, {{first, result.thumbnail}});
        return;
    }
    addedRules_.insert(unit.rule);
    addedThumbnails_.emplace(first, result.thumbnail);
}

void TCensusDatabase::RewriteRule(std::int32_t rule, const std::map<TSoupKey, TThumbnail>& thumbnails) {
    const TRuleSummary summary = SummariseRule(Soups(rule));
    if (summary.soups == 0) return;
    const TSoupKey smallest{rule, summary.thumbnailRoot, summary.thumbnailSoup};
    std::optional<TThumbnail> thumbnail;
    if (const auto given = thumbnails.find(smallest); given != thumbnails.end()) thumbnail = given->second;
    if (!thumbnail) {
        sqlite3_stmt* stored =
            Statement("SELECT thumbnail FROM rules WHERE rule = ? AND thumbnail_root = ? AND thumbnail_soup = ?");
        sqlite3_bind_int(stored, 1, rule);
        BindText(stored, 2, summary.thumbnailRoot);
        sqlite3_bind_int64(stored, 3, summary.thumbnailSoup);
        if (sqlite3_step(stored) == SQLITE_ROW &&
            sqlite3_column_bytes(stored, 0) == static_cast<int>(kThumbnailBytes)) {
            thumbnail.emplace();
            std::copy_n(static_cast<const std::uint8_t*>(sqlite3_column_blob(stored, 0)), kThumbnailBytes,
                        thumbnail->begin());
        }
        sqlite3_reset(stored); // a statement left on a row keeps the file locked after the commit
    }
    if (!thumbnail) {
        if (!runner_) runner_ = std::make_unique<TSoupRunner>(maxGens_, topology_);
        thumbnail.emplace();
        runner_->Run(PackSoup(SoupBits(summary.thumbnailRoot, summary.thumbnailSoup)), RuleActions(RuleOfNumber(rule)),
                     &*thumbnail);
    }

    sqlite3_stmt* write =
        Statement("INSERT OR REPLACE INTO rules(rule, bs, codes, soups, dies, still, oscillates, none, periods, "
                  "median_transient, mean_population, samples, thumbnail_root, thumbnail_soup, thumbnail, objects) "
                  "VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)");
    const TRuleTable rules = RuleOfNumber(rule);
    sqlite3_bind_int(write, 1, rule);
    BindText(write, 2, FormatRule(rules));
    BindText(write, 3, RuleCodeDigits(rules));
    sqlite3_bind_int64(write, 4, summary.soups);
    for (std::size_t slot = 0; slot < kFateOrder.size(); ++slot) {
        sqlite3_bind_int64(write, 5 + static_cast<int>(slot), summary.fates[slot]);
    }
    BindText(write, 9, PeriodsJson(summary));
    if (summary.medianTransient) {
        sqlite3_bind_int64(write, 10, *summary.medianTransient);
    } else {
        sqlite3_bind_null(write, 10);
    }
    sqlite3_bind_double(write, 11, summary.meanPopulation);
    BindText(write, 12, SamplesJson(summary));
    BindText(write, 13, summary.thumbnailRoot);
    sqlite3_bind_int64(write, 14, summary.thumbnailSoup);
    sqlite3_bind_blob(write, 15, thumbnail->data(), static_cast<int>(kThumbnailBytes), SQLITE_TRANSIENT);
    sqlite3_bind_int64(write, 16, summary.objects);
    if (sqlite3_step(write) != SQLITE_DONE) Fail();

    sqlite3_stmt* clear = Statement("DELETE FROM rule_objects WHERE rule = ?");
    sqlite3_bind_int(clear, 1, rule);
    if (sqlite3_step(clear) != SQLITE_DONE) Fail();
    sqlite3_stmt* object =
        Statement("INSERT INTO rule_objects(rule, name, held_by_wall, count, soups) VALUES (?, ?, ?, ?, ?)");
    for (const TRuleObjectCount& kind : summary.objectKinds) {
        sqlite3_reset(object);
        sqlite3_bind_int(object, 1, rule);
        BindText(object, 2, kind.name);
        sqlite3_bind_int(object, 3, kind.heldByWall ? 1 : 0);
        sqlite3_bind_int64(object, 4, kind.count);
        sqlite3_bind_int64(object, 5, kind.soups);
        if (sqlite3_step(object) != SQLITE_DONE) Fail();
    }
}

void TCensusDatabase::CheckSame(const std::string& input, std::int32_t rule, const TSoupRecord& record) {
    sqlite3_stmt* select =
        Statement("SELECT root, soup, fate, transient, period, population, min_population, max_population, generations "
                  "FROM soups WHERE rule = ? AND root = ? AND soup = ?");
    sqlite3_bind_int(select, 1, rule);
    BindText(select, 2, record.root);
    sqlite3_bind_int64(select, 3, record.soup);
    if (sqlite3_step(select) != SQLITE_ROW) Fail();
    std::optional<TSoupRecord> stored = ColumnRecord(select, 0);
    sqlite3_reset(select);
    if (stored) stored->fate.objects = SoupObjects(rule, record.root, record.soup);
    if (stored && stored->fate == record.fate) return;
    TCensusError error(TCensusErrorCode::Disagree, input);
    error.rule = rule;
    error.root = record.root;
    error.soup = record.soup;
    throw error;
}

void TCensusDatabase::Insert(const std::string& input, std::int32_t rule, const TSoupRecord& record) {
    if (!InsertSoup(rule, record.root, record.soup, record.fate)) CheckSame(input, rule, record);
}

void TCensusDatabase::AddObjects(const TCensusDatabase& source,
                                 const std::map<std::pair<std::int32_t, std::string>, std::vector<TSoupRecord>>& rows,
                                 unsigned threads) {
    std::vector<TCensusUnit> units;
    std::vector<const std::vector<TSoupRecord>*> stored;
    for (const auto& [key, records] : rows) {
        TCensusUnit unit{key.first, key.second, {}};
        for (const TSoupRecord& record : records) unit.soups.push_back(record.soup);
        units.push_back(std::move(unit));
        stored.push_back(&records);
    }
    const std::atomic<bool> never{false};
    RunCensus(
        units, maxGens_, source.Topology(), never,
        [&](TUnitResult&& result) {
            const TCensusUnit& unit = units[result.unit];
            for (std::size_t i = 0; i < unit.soups.size(); ++i) {
                TSoupRecord record = (*stored[result.unit])[i];
                TSoupFate found = std::move(result.fates[i]);
                std::vector<TSoupObjectCount> objects = std::move(found.objects);
                found.objects.clear();
                if (!(found == record.fate)) {
                    TCensusError error(TCensusErrorCode::Disagree, source.Path(), "run again");
                    error.rule = unit.rule;
                    error.root = unit.root;
                    error.soup = unit.soups[i];
                    throw error;
                }
                record.fate.objects = std::move(objects);
                Insert(source.Path(), unit.rule, record);
            }
        },
        threads);
}

void TCensusDatabase::Merge(const std::vector<std::string>& inputs, const std::string& output,
                            const std::string& programVersion, unsigned threads) {
    std::vector<std::unique_ptr<TCensusDatabase>> sources;
    for (const std::string& input : inputs) {
        sources.push_back(std::make_unique<TCensusDatabase>(input));
        if (sources.back()->MaxGens() != sources.front()->MaxGens()) {
            TCensusError error(TCensusErrorCode::OtherMaxGens, input);
            error.storedMaxGens = sources.back()->MaxGens();
            error.maxGens = sources.front()->MaxGens();
            throw error;
        }
        if (sources.back()->Topology() != sources.front()->Topology()) {
            TCensusError error(TCensusErrorCode::OtherTopology, input);
            error.storedTopology = sources.back()->Topology();
            error.topology = sources.front()->Topology();
            throw error;
        }
    }
    const std::int64_t maxGens = sources.empty() ? 0 : sources.front()->MaxGens();
    const TTopology topology = sources.empty() ? TTopology::Wall : sources.front()->Topology();
    // Built beside the output and moved over it only once complete.
    const std::string partial = output + ".partial-" + std::to_string(::getpid());
    RemoveQuietly(partial);
    try {
        TCensusDatabase merged(partial, maxGens, programVersion, topology);
        std::map<TSoupKey, TThumbnail> thumbnails;
        // Soups of inputs without objects, run again below: per source, the
        // rows of each (rule, root) as stored.
        std::vector<std::map<std::pair<std::int32_t, std::string>, std::vector<TSoupRecord>>> rerun(sources.size());
        merged.Begin();
        for (std::size_t at = 0; at < sources.size(); ++at) {
            TCensusDatabase& source = *sources[at];
            sqlite3_stmt* soups = source.Statement(
                "SELECT rule, root, soup, fate, transient, period, population, min_population, max_population, "
                "generations FROM soups");
            int status = SQLITE_ROW;
            while ((status = sqlite3_step(soups)) == SQLITE_ROW) {
                const std::int32_t rule = sqlite3_column_int(soups, 0);
                std::optional<TSoupRecord> record = ColumnRecord(soups, 1);
                if (!record || rule < 0 || rule >= kRuleNumbers) {
                    throw TCensusError(TCensusErrorCode::NotACensus, source.Path());
                }
                if (!source.HasObjects()) {
                    rerun[at][{rule, record->root}].push_back(std::move(*record));
                    continue;
                }
                record->fate.objects = source.SoupObjects(rule, record->root, record->soup);
                merged.Insert(source.Path(), rule, *record);
            }
            if (status != SQLITE_DONE) source.Fail();
            sqlite3_stmt* rules = source.Statement("SELECT rule, thumbnail_root, thumbnail_soup, thumbnail FROM rules");
            while ((status = sqlite3_step(rules)) == SQLITE_ROW) {
                if (sqlite3_column_bytes(rules, 3) != static_cast<int>(kThumbnailBytes)) continue;
                TThumbnail thumbnail{};
                std::copy_n(static_cast<const std::uint8_t*>(sqlite3_column_blob(rules, 3)), kThumbnailBytes,
                            thumbnail.begin());
                thumbnails.emplace(
                    TSoupKey{sqlite3_column_int(rules, 0), ColumnText(rules, 1), sqlite3_column_int64(rules, 2)},
                    thumbnail);
            }
            if (status != SQLITE_DONE) source.Fail();
        }
        for (std::size_t at = 0; at < sources.size(); ++at) merged.AddObjects(*sources[at], rerun[at], threads);
        for (const std::int32_t rule : merged.Rules()) merged.RewriteRule(rule, thumbnails);
        merged.Commit();
    } catch (TCensusError& error) {
        RemoveQuietly(partial);
        if (error.path == partial) error.path = output;
        throw;
    } catch (...) {
        RemoveQuietly(partial);
        throw;
    }
    std::error_code renamed;
    std::filesystem::rename(partial, output, renamed);
    if (renamed) {
        RemoveQuietly(partial);
        throw TCensusError(TCensusErrorCode::Write, output, renamed.message());
    }
}
