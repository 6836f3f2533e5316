// SPDX-License-Identifier: GPL-3.0-or-later
#include "census/census_database.h"

#include <sqlite3.h>

#include "census/census_connection.h"
#include "census/census_schema.h"
#include "census/census_soup_rows.h"
#include "census/census_versions.h"

// Joins the connection, the soup row functions and the rules rows into one census. The public
// constructors open the file through this one and then load the parameters, on which the later
// reads and rewrites depend. Inside a transaction Add writes soup rows at once but only notes
// their rule and thumbnail; Commit rewrites the noted rules before it commits, so that both kinds
// of row land together.
TCensusDatabase::TCensusDatabase(const std::string& path, int flags)
    : connection_(std::make_unique<TCensusConnection>(path, flags)) {}

// Once the delegated constructor is done, a throw runs the destructor.
TCensusDatabase::TCensusDatabase(const std::string& path, std::int64_t maxGens, const std::string& programVersion,
                                 TTopology topology)
    : TCensusDatabase(path, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE) {
    // SQLite may open a file read-only although read-write was asked for; this census is to be
    // added to, so that is refused before the schema step.
    if (sqlite3_db_readonly(connection_->Handle(), "main") == 1) {
        throw TCensusError(TCensusErrorCode::Open, path, "permission denied");
    }
    CreateSchema(*connection_, maxGens, programVersion, topology);
    // Read back from the file, so that the checks below compare the arguments with what is stored
    // there.
    LoadParameters();
    if (!HasObjects()) throw TCensusError(TCensusErrorCode::NoObjects, Path());
    if (MaxGens() != maxGens) {
        TCensusError error(TCensusErrorCode::OtherMaxGens, Path());
        error.storedMaxGens = MaxGens();
        error.maxGens = maxGens;
        throw error;
    }
    if (Topology() != topology) {
        TCensusError error(TCensusErrorCode::OtherTopology, Path());
        error.storedTopology = Topology();
        error.topology = topology;
        throw error;
    }
}

// Read-write where the file allows it (SQLite falls back to read-only where
// not), so that the journal of a killed census is rolled back, not refused.
TCensusDatabase::TCensusDatabase(const std::string& path) : TCensusDatabase(path, SQLITE_OPEN_READWRITE) {
    LoadParameters();
}

// Defaulted here because the header only declares TCensusConnection, and unique_ptr needs the
// complete type to delete it.
TCensusDatabase::~TCensusDatabase() = default;

void TCensusDatabase::LoadParameters() {
    parameters_ = ReadParameters(*connection_);
    // Must follow the line above: the three getters read parameters_.
    ruleRows_ = std::make_unique<TRuleRows>(*connection_, MaxGens(), Topology(), HasObjects());
}

const std::string& TCensusDatabase::Path() const { return connection_->Path(); }

void TCensusDatabase::Begin() { connection_->Begin(); }

void TCensusDatabase::Commit() {
    for (const std::int32_t rule : addedRules_) ruleRows_->Rewrite(rule, addedThumbnails_);
    addedRules_.clear();
    addedThumbnails_.clear();
    connection_->Commit();
}

std::vector<std::int64_t> TCensusDatabase::StoredSoups(std::int32_t rule, const std::string& root, std::int64_t first,
                                                       std::int64_t last) {
    return ReadStoredSoups(*connection_, rule, root, first, last);
}

std::vector<TSoupRecord> TCensusDatabase::Soups(std::int32_t rule) {
    return ReadSoups(*connection_, HasObjects(), rule);
}

std::int64_t TCensusDatabase::SoupCount() { return CountSoups(*connection_); }

std::vector<std::int32_t> TCensusDatabase::Rules() { return ReadRules(*connection_); }

void TCensusDatabase::Add(const TCensusUnit& unit, const TUnitResult& result) {
    for (std::size_t i = 0; i < unit.soups.size(); ++i)
        InsertSoup(*connection_, unit.rule, unit.root, unit.soups[i], result.fates[i]);
    // An empty unit changes no rule and has no first soup to key a thumbnail by.
    if (unit.soups.empty()) return;
    const TSoupKey first{unit.rule, unit.root, unit.soups.front()};
    if (!connection_->InTransaction()) {
        ruleRows_->Rewrite(unit.rule, {{first, result.thumbnail}});
        return;
    }
    addedRules_.insert(unit.rule);
    // Rewrite uses this thumbnail only if its key is the soup the summary picks. Two units of one
    // rule and root starting at soups 0 and 100 leave two thumbnails here but one entry in
    // addedRules_, so the rule is rewritten once.
    addedThumbnails_.emplace(first, result.thumbnail);
}
