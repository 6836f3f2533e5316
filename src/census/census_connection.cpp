// SPDX-License-Identifier: GPL-3.0-or-later
#include "census/census_connection.h"

#include <sqlite3.h>

#include <cstddef>

#include "census/census_error.h"

// Owns a SQLite handle and a cache of prepared statements keyed by their SQL text. Execute and
// Statement report failure through Fail, which reads the error from the handle and so must run
// before another SQLite call replaces it. A statement comes back reset and without bindings, so
// callers bind its parameters anew each time. Begin and Commit keep the flag by which the
// destructor decides whether to roll back.
TCensusConnection::TCensusConnection(const std::string& path, int flags) : path_(path) {
    if (sqlite3_open_v2(path.c_str(), &db_, flags, nullptr) != SQLITE_OK) {
        // SQLite usually gives a handle even when opening fails, so the message is copied before
        // the handle is closed.
        const std::string detail = db_ != nullptr ? sqlite3_errmsg(db_) : "out of memory";
        sqlite3_close(db_);
        db_ = nullptr;
        throw TCensusError(TCensusErrorCode::Open, path, detail);
    }
    sqlite3_extended_result_codes(db_, 1);
    // Another process writing the same census: wait for it rather than fail.
    sqlite3_busy_timeout(db_, 10'000);
}

TCensusConnection::~TCensusConnection() {
    // sqlite3_close refuses to close a connection that still has unfinalised statements, so these
    // go first.
    for (auto& [sql, statement] : statements_) sqlite3_finalize(statement);
    statements_.clear();
    if (inTransaction_) sqlite3_exec(db_, "ROLLBACK", nullptr, nullptr, nullptr);
    sqlite3_close(db_);
}

void TCensusConnection::Fail() const {
    if (sqlite3_errcode(db_) == SQLITE_NOTADB) throw TCensusError(TCensusErrorCode::NotACensus, path_);
    throw TCensusError(TCensusErrorCode::Write, path_, sqlite3_errmsg(db_));
}

sqlite3_stmt* TCensusConnection::Statement(const char* sql) {
    auto [at, fresh] = statements_.try_emplace(sql, nullptr);
    if (fresh && sqlite3_prepare_v3(db_, sql, -1, SQLITE_PREPARE_PERSISTENT, &at->second, nullptr) != SQLITE_OK) {
        // Without this the null entry would stay, and the next call would take it for a prepared
        // statement.
        statements_.erase(at);
        Fail();
    }
    sqlite3_reset(at->second);
    sqlite3_clear_bindings(at->second);
    return at->second;
}

void TCensusConnection::Execute(const char* sql) {
    if (sqlite3_exec(db_, sql, nullptr, nullptr, nullptr) != SQLITE_OK) Fail();
}

void TCensusConnection::Begin() {
    // IMMEDIATE takes the write lock here, not at the first write.
    Execute("BEGIN IMMEDIATE");
    inTransaction_ = true;
}

void TCensusConnection::Commit() {
    Execute("COMMIT");
    // Reached only if COMMIT succeeded; after a throw the destructor still rolls back.
    inTransaction_ = false;
}

void BindText(sqlite3_stmt* statement, int at, const std::string& text) {
    // SQLITE_TRANSIENT makes SQLite copy the text, so callers may pass a temporary.
    sqlite3_bind_text(statement, at, text.data(), static_cast<int>(text.size()), SQLITE_TRANSIENT);
}

std::string ColumnText(sqlite3_stmt* statement, int at) {
    const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(statement, at));
    return text != nullptr ? std::string(text, static_cast<std::size_t>(sqlite3_column_bytes(statement, at)))
                           : std::string();
}
