// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <map>
#include <string>

struct sqlite3;
struct sqlite3_stmt;

// One open census file: its SQLite connection, its statements (each prepared
// once) and its transaction. The census's parts reach the file through this
// alone, and any failure of SQLite becomes a TCensusError naming the file.
class TCensusConnection {
public:
    // Opens `path` with SQLite's open `flags`; TCensusErrorCode::Open if it cannot.
    TCensusConnection(const std::string& path, int flags);
    TCensusConnection(const TCensusConnection&) = delete;
    TCensusConnection& operator=(const TCensusConnection&) = delete;
    // An open transaction is rolled back.
    ~TCensusConnection();

    const std::string& Path() const { return path_; }
    sqlite3* Handle() const { return db_; }

    // The statement for `sql`, prepared once and reset for reuse.
    sqlite3_stmt* Statement(const char* sql);
    void Execute(const char* sql);
    // Throws the error SQLite has just reported.
    [[noreturn]] void Fail() const;

    void Begin();
    void Commit();
    bool InTransaction() const { return inTransaction_; }

private:
    std::string path_;
    sqlite3* db_ = nullptr;
    bool inTransaction_ = false;
    std::map<std::string, sqlite3_stmt*> statements_;
};

void BindText(sqlite3_stmt* statement, int at, const std::string& text);
std::string ColumnText(sqlite3_stmt* statement, int at);
