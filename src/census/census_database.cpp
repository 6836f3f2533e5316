// SPDX-License-Identifier: GPL-3.0-or-later
#include "census/census_database.h"

#include <sqlite3.h>
#include <unistd.h>

#include <algorithm>
#include <charconv>
#include <cstdio>
#include <filesystem>

#include "engine/rule_number.h"
#include "census/soup.h"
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
  PRIMARY KEY(rule, root, soup)) WITHOUT ROWID;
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
  thumbnail BLOB NOT NULL);
)";

constexpr const char* kSchemaVersion = "1";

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
TCensusDatabase::TCensusDatabase(const std::string& path, std::int64_t maxGens, const std::string& programVersion)
    : TCensusDatabase(path, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE) {
    if (sqlite3_db_readonly(db_, "main") == 1) {
        throw TCensusError(TCensusErrorCode::Open, path, "permission denied");
    }
    CreateSchema(maxGens, programVersion);
    maxGens_ = ReadMaxGens();
    if (maxGens_ != maxGens) {
        TCensusError error(TCensusErrorCode::OtherMaxGens, path_);
        error.storedMaxGens = maxGens_;
        error.maxGens = maxGens;
        throw error;
    }
}

// Read-write where the file allows it (SQLite falls back to read-only where
// not), so that the journal of a killed census is rolled back, not refused.
TCensusDatabase::TCensusDatabase(const std::string& path) : TCensusDatabase(path, SQLITE_OPEN_READWRITE) {
    maxGens_ = ReadMaxGens();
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

void TCensusDatabase::CreateSchema(std::int64_t maxGens, const std::string& programVersion) {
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
    const std::pair<const char*, std::string> parameters[] = {
        {"schema_version", kSchemaVersion}, {"program_version", programVersion}, {"max_gens", std::to_string(maxGens)}};
    for (const auto& [key, value] : parameters) {
        sqlite3_reset(insert);
        BindText(insert, 1, key);
        BindText(insert, 2, value);
        if (sqlite3_step(insert) != SQLITE_DONE) Fail();
    }
    Commit();
}

std::int64_t TCensusDatabase::ReadMaxGens() {
    sqlite3_stmt* read = nullptr;
    const int prepared = sqlite3_prepare_v2(db_,
                                            "SELECT (SELECT value FROM parameters WHERE key = 'schema_version'), "
                                            "(SELECT value FROM parameters WHERE key = 'max_gens')",
                                            -1, &read, nullptr);
    if (prepared != SQLITE_OK) {
        sqlite3_finalize(read);
        // No parameters table: some other database. A file that is not one
        // at all says so itself.
        if ((prepared & 0xff) == SQLITE_ERROR) throw TCensusError(TCensusErrorCode::NotACensus, path_);
        Fail();
    }
    std::optional<std::int64_t> maxGens;
    if (sqlite3_step(read) == SQLITE_ROW && ColumnText(read, 0) == kSchemaVersion) {
        const std::string text = ColumnText(read, 1);
        std::int64_t value = 0;
        const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
        if (!text.empty() && error == std::errc() && end == text.data() + text.size() && value >= 0) maxGens = value;
    }
    sqlite3_finalize(read);
    if (!maxGens) throw TCensusError(TCensusErrorCode::NotACensus, path_);
    return *maxGens;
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
    return soups;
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
        "generations) VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?) ON CONFLICT DO NOTHING");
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
    if (sqlite3_step(insert) != SQLITE_DONE) Fail();
    return sqlite3_changes(db_) > 0;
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
        if (!runner_) runner_ = std::make_unique<TSoupRunner>(maxGens_);
        thumbnail.emplace();
        runner_->Run(PackSoup(SoupBits(summary.thumbnailRoot, summary.thumbnailSoup)), RuleActions(RuleOfNumber(rule)),
                     &*thumbnail);
    }

    sqlite3_stmt* write =
        Statement("INSERT OR REPLACE INTO rules(rule, bs, codes, soups, dies, still, oscillates, none, periods, "
                  "median_transient, mean_population, samples, thumbnail_root, thumbnail_soup, thumbnail) "
                  "VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)");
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
    if (sqlite3_step(write) != SQLITE_DONE) Fail();
}

void TCensusDatabase::CheckSame(const std::string& input, std::int32_t rule, const TSoupRecord& record) {
    sqlite3_stmt* select =
        Statement("SELECT root, soup, fate, transient, period, population, min_population, max_population, generations "
                  "FROM soups WHERE rule = ? AND root = ? AND soup = ?");
    sqlite3_bind_int(select, 1, rule);
    BindText(select, 2, record.root);
    sqlite3_bind_int64(select, 3, record.soup);
    if (sqlite3_step(select) != SQLITE_ROW) Fail();
    const std::optional<TSoupRecord> stored = ColumnRecord(select, 0);
    sqlite3_reset(select);
    if (stored && stored->fate == record.fate) return;
    TCensusError error(TCensusErrorCode::Disagree, input);
    error.rule = rule;
    error.root = record.root;
    error.soup = record.soup;
    throw error;
}

void TCensusDatabase::Merge(const std::vector<std::string>& inputs, const std::string& output,
                            const std::string& programVersion) {
    std::vector<std::unique_ptr<TCensusDatabase>> sources;
    for (const std::string& input : inputs) {
        sources.push_back(std::make_unique<TCensusDatabase>(input));
        if (sources.back()->MaxGens() != sources.front()->MaxGens()) {
            TCensusError error(TCensusErrorCode::OtherMaxGens, input);
            error.storedMaxGens = sources.back()->MaxGens();
            error.maxGens = sources.front()->MaxGens();
            throw error;
        }
    }
    const std::int64_t maxGens = sources.empty() ? 0 : sources.front()->MaxGens();
    // Built beside the output and moved over it only once complete.
    const std::string partial = output + ".partial-" + std::to_string(::getpid());
    RemoveQuietly(partial);
    try {
        TCensusDatabase merged(partial, maxGens, programVersion);
        std::map<TSoupKey, TThumbnail> thumbnails;
        merged.Begin();
        for (const auto& source : sources) {
            sqlite3_stmt* soups = source->Statement(
                "SELECT rule, root, soup, fate, transient, period, population, min_population, max_population, "
                "generations FROM soups");
            int status = SQLITE_ROW;
            while ((status = sqlite3_step(soups)) == SQLITE_ROW) {
                const std::int32_t rule = sqlite3_column_int(soups, 0);
                const std::optional<TSoupRecord> record = ColumnRecord(soups, 1);
                if (!record || rule < 0 || rule >= kRuleNumbers) {
                    throw TCensusError(TCensusErrorCode::NotACensus, source->Path());
                }
                if (!merged.InsertSoup(rule, record->root, record->soup, record->fate)) {
                    merged.CheckSame(source->Path(), rule, *record);
                }
            }
            if (status != SQLITE_DONE) source->Fail();
            sqlite3_stmt* rules =
                source->Statement("SELECT rule, thumbnail_root, thumbnail_soup, thumbnail FROM rules");
            while ((status = sqlite3_step(rules)) == SQLITE_ROW) {
                if (sqlite3_column_bytes(rules, 3) != static_cast<int>(kThumbnailBytes)) continue;
                TThumbnail thumbnail{};
                std::copy_n(static_cast<const std::uint8_t*>(sqlite3_column_blob(rules, 3)), kThumbnailBytes,
                            thumbnail.begin());
                thumbnails.emplace(
                    TSoupKey{sqlite3_column_int(rules, 0), ColumnText(rules, 1), sqlite3_column_int64(rules, 2)},
                    thumbnail);
            }
            if (status != SQLITE_DONE) source->Fail();
        }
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
