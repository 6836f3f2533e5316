// SPDX-License-Identifier: GPL-3.0-or-later
#include "census/census_soup_rows.h"

#include <sqlite3.h>

#include <tuple>
#include <utility>

#include "census/census_connection.h"
#include "census/census_error.h"
#include "census/soup_objects.h"

namespace {

// The order of TSoupFate::objects.
constexpr const char* kObjectOrder = "count DESC, name, held_by_wall";

} // namespace

// Reads the row the statement stands on and neither steps nor resets it; that stays with the
// caller. The fate's objects are left empty, as they live in another table: ReadSoups and
// InsertOrCompareSoup add them.
std::optional<TSoupRecord> ColumnRecord(sqlite3_stmt* statement, int at) {
    TSoupRecord record;
    record.root = ColumnText(statement, at);
    record.soup = sqlite3_column_int64(statement, at + 1);
    const std::optional<TFateKind> kind = FateOfName(ColumnText(statement, at + 2));
    if (!kind) return std::nullopt;
    TSoupFate& fate = record.fate;
    fate.kind = *kind;
    // InsertSoup stores NULL in these two columns for a fate of None. SQLite reads NULL as the
    // integer 0, so such a record comes back with transient and period 0.
    fate.transient = sqlite3_column_int64(statement, at + 3);
    fate.period = sqlite3_column_int64(statement, at + 4);
    fate.population = sqlite3_column_int(statement, at + 5);
    fate.minPopulation = sqlite3_column_int(statement, at + 6);
    fate.maxPopulation = sqlite3_column_int(statement, at + 7);
    fate.generations = sqlite3_column_int64(statement, at + 8);
    return record;
}

// Both bounds are included, and a `first` above `last` gives an empty list.
std::vector<std::int64_t> ReadStoredSoups(TCensusConnection& connection, std::int32_t rule, const std::string& root,
                                          std::int64_t first, std::int64_t last) {
    sqlite3_stmt* select = connection.Statement(
        "SELECT soup FROM soups WHERE rule = ? AND root = ? AND soup BETWEEN ? AND ? ORDER BY soup");
    sqlite3_bind_int(select, 1, rule);
    BindText(select, 2, root);
    sqlite3_bind_int64(select, 3, first);
    sqlite3_bind_int64(select, 4, last);
    std::vector<std::int64_t> soups;
    int status = SQLITE_ROW;
    while ((status = sqlite3_step(select)) == SQLITE_ROW) soups.push_back(sqlite3_column_int64(select, 0));
    // The loop ends on anything but a row. Only SQLITE_DONE means the list is whole; without this
    // check an error halfway would pass for a shorter list.
    if (status != SQLITE_DONE) connection.Fail();
    return soups;
}

// Reads the soups first and then their objects with a second query in the same order, so that one
// forward walk over both joins them.
std::vector<TSoupRecord> ReadSoups(TCensusConnection& connection, bool withObjects, std::int32_t rule) {
    sqlite3_stmt* select = connection.Statement(
        "SELECT root, soup, fate, transient, period, population, min_population, max_population, generations "
        "FROM soups WHERE rule = ? ORDER BY root, soup");
    sqlite3_bind_int(select, 1, rule);
    std::vector<TSoupRecord> soups;
    int status = SQLITE_ROW;
    while ((status = sqlite3_step(select)) == SQLITE_ROW) {
        std::optional<TSoupRecord> record = ColumnRecord(select, 0);
        // One fate name that is not known fails the whole read rather than leaving out a soup.
        if (!record) throw TCensusError(TCensusErrorCode::NotACensus, connection.Path());
        soups.push_back(std::move(*record));
    }
    if (status != SQLITE_DONE) connection.Fail();
    // Has to come before the next statement is prepared, which fails where there is no
    // soup_objects table.
    if (!withObjects) return soups;
    static const std::string objectsSql =
        std::string(
            "SELECT root, soup, name, held_by_wall, count FROM soup_objects WHERE rule = ? ORDER BY root, soup, ") +
        kObjectOrder;
    sqlite3_stmt* objects = connection.Statement(objectsSql.c_str());
    sqlite3_bind_int(objects, 1, rule);
    // Moves forward only. With soups 1, 2 and 5 of one root and object rows for 1, 1 and 5, it
    // stays on soup 1 for two rows, then passes soup 2, which has no objects, and stops at 5. This
    // relies on SQLite's default text order and std::string both comparing bytes.
    auto record = soups.begin();
    while ((status = sqlite3_step(objects)) == SQLITE_ROW) {
        const std::string root = ColumnText(objects, 0);
        const std::int64_t soup = sqlite3_column_int64(objects, 1);
        // Both in (root, soup) order.
        while (record != soups.end() && std::tie(record->root, record->soup) < std::tie(root, soup)) ++record;
        // An object row without its soup row means that the two tables do not belong together.
        if (record == soups.end() || record->root != root || record->soup != soup) {
            throw TCensusError(TCensusErrorCode::NotACensus, connection.Path());
        }
        // The rows of one soup arrive in kObjectOrder, so appending them leaves the list in order.
        record->fate.objects.push_back(
            {ColumnText(objects, 2), sqlite3_column_int(objects, 3) != 0, sqlite3_column_int(objects, 4)});
    }
    if (status != SQLITE_DONE) connection.Fail();
    return soups;
}

// The result is empty both for a soup without objects and for one that is not stored; a caller
// that needs the difference has to look in the soups table.
std::vector<TSoupObjectCount> ReadSoupObjects(TCensusConnection& connection, std::int32_t rule, const std::string& root,
                                              std::int64_t soup) {
    static const std::string sql =
        std::string("SELECT name, held_by_wall, count FROM soup_objects WHERE rule = ? AND root = ? AND soup = ? "
                    "ORDER BY ") +
        kObjectOrder;
    sqlite3_stmt* select = connection.Statement(sql.c_str());
    sqlite3_bind_int(select, 1, rule);
    BindText(select, 2, root);
    sqlite3_bind_int64(select, 3, soup);
    std::vector<TSoupObjectCount> objects;
    int status = SQLITE_ROW;
    while ((status = sqlite3_step(select)) == SQLITE_ROW) {
        objects.push_back({ColumnText(select, 0), sqlite3_column_int(select, 1) != 0, sqlite3_column_int(select, 2)});
    }
    if (status != SQLITE_DONE) connection.Fail();
    return objects;
}

std::int64_t CountSoups(TCensusConnection& connection) {
    sqlite3_stmt* count = connection.Statement("SELECT count(*) FROM soups");
    if (sqlite3_step(count) != SQLITE_ROW) connection.Fail();
    const std::int64_t soups = sqlite3_column_int64(count, 0);
    sqlite3_reset(count); // a statement left on a row keeps the file locked
    return soups;
}

// Taken from the soups table and not from the rules table, so a rule counts from its first stored
// soup on.
std::vector<std::int32_t> ReadRules(TCensusConnection& connection) {
    sqlite3_stmt* select = connection.Statement("SELECT DISTINCT rule FROM soups ORDER BY rule");
    std::vector<std::int32_t> rules;
    int status = SQLITE_ROW;
    while ((status = sqlite3_step(select)) == SQLITE_ROW) rules.push_back(sqlite3_column_int(select, 0));
    if (status != SQLITE_DONE) connection.Fail();
    return rules;
}

// The insert itself tests whether the soup is there: on a conflict the old row stands, and the
// change count tells which case it was. No transaction is opened here, so the caller has to hold
// one if the soup row and its object rows are to be kept or lost together.
bool InsertSoup(TCensusConnection& connection, std::int32_t rule, const std::string& root, std::int64_t soup,
                const TSoupFate& fate) {
    sqlite3_stmt* insert = connection.Statement(
        "INSERT INTO soups(rule, root, soup, fate, transient, period, population, min_population, max_population, "
        "generations, objects) VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?) ON CONFLICT DO NOTHING");
    sqlite3_bind_int(insert, 1, rule);
    BindText(insert, 2, root);
    sqlite3_bind_int64(insert, 3, soup);
    // SQLITE_STATIC makes SQLite keep the pointer without copying, so the text FateName returns
    // has to outlive the step.
    sqlite3_bind_text(insert, 4, FateName(fate.kind), -1, SQLITE_STATIC);
    // NULL rather than 0, so that SQL aggregates such as avg() skip the soups without a cycle.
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
    if (sqlite3_step(insert) != SQLITE_DONE) connection.Fail();
    // Read before any other statement changes rows, as it tells about the latest insert only. At 0
    // the stored objects are left alone too.
    if (sqlite3_changes(connection.Handle()) == 0) return false;
    sqlite3_stmt* object = connection.Statement(
        "INSERT INTO soup_objects(rule, root, soup, name, held_by_wall, count) VALUES (?, ?, ?, ?, ?, ?)");
    // One row per name and wall flag, not per object: three of one name standing free and one held
    // by the wall give two rows, with counts 3 and 1.
    for (const TSoupObjectCount& kind : fate.objects) {
        sqlite3_reset(object);
        sqlite3_bind_int(object, 1, rule);
        BindText(object, 2, root);
        sqlite3_bind_int64(object, 3, soup);
        BindText(object, 4, kind.name);
        sqlite3_bind_int(object, 5, kind.heldByWall ? 1 : 0);
        sqlite3_bind_int(object, 6, kind.count);
        if (sqlite3_step(object) != SQLITE_DONE) connection.Fail();
    }
    return true;
}

void InsertOrCompareSoup(TCensusConnection& connection, const std::string& input, std::int32_t rule,
                         const TSoupRecord& record) {
    if (InsertSoup(connection, rule, record.root, record.soup, record.fate)) return;
    sqlite3_stmt* select = connection.Statement(
        "SELECT root, soup, fate, transient, period, population, min_population, max_population, generations "
        "FROM soups WHERE rule = ? AND root = ? AND soup = ?");
    sqlite3_bind_int(select, 1, rule);
    BindText(select, 2, record.root);
    sqlite3_bind_int64(select, 3, record.soup);
    // The insert has just met this row, so not finding it is a database error and not a
    // disagreement.
    if (sqlite3_step(select) != SQLITE_ROW) connection.Fail();
    std::optional<TSoupRecord> stored = ColumnRecord(select, 0);
    // Done with the row before the next query and before the throw below, so that no statement is
    // left standing on it.
    sqlite3_reset(select);
    if (stored) stored->fate.objects = ReadSoupObjects(connection, rule, record.root, record.soup);
    // A stored fate that cannot be read counts as a disagreement as well.
    if (stored && stored->fate == record.fate) return;
    TCensusError error(TCensusErrorCode::Disagree, input);
    error.rule = rule;
    error.root = record.root;
    error.soup = record.soup;
    throw error;
}
