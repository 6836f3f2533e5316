// SPDX-License-Identifier: GPL-3.0-or-later
#include "census/census_rule_rows.h"

#include <sqlite3.h>

#include <algorithm>
#include <optional>

#include "census/census_connection.h"
#include "census/census_soup_rows.h"
#include "census/rule_summary.h"
#include "census/soup.h"
#include "engine/rule_actions.h"
#include "engine/rule_notation.h"
#include "engine/rule_number.h"

namespace {

// A stored thumbnail at column `at`, unless the blob is not one.
std::optional<TThumbnail> ColumnThumbnail(sqlite3_stmt* statement, int at) {
    // The length is checked first because the copy below takes a fixed number of bytes; a NULL or
    // a blob of another size gives nullopt.
    if (sqlite3_column_bytes(statement, at) != static_cast<int>(kThumbnailBytes)) return std::nullopt;
    TThumbnail thumbnail{};
    std::copy_n(static_cast<const std::uint8_t*>(sqlite3_column_blob(statement, at)), kThumbnailBytes,
                thumbnail.begin());
    return thumbnail;
}

} // namespace

// Keeps a reference to the connection, which must therefore outlive this object. The runner is not
// made here, as many censuses may never need it.
TRuleRows::TRuleRows(TCensusConnection& connection, std::int64_t maxGens, TTopology topology, bool withObjects)
    : connection_(connection), maxGens_(maxGens), topology_(topology), withObjects_(withObjects) {}

TRuleRows::~TRuleRows() = default;

// Summarises all stored soups of the rule afresh rather than adjusting the old figures, so
// repeating the call without new soups gives the same summary. Soup rows must be written before it
// is called, or they are left out.
void TRuleRows::Rewrite(std::int32_t rule, const TThumbnails& thumbnails) {
    const TRuleSummary summary = SummariseRule(ReadSoups(connection_, withObjects_, rule));
    // Without soups there is no smallest one to picture, and whatever row is stored stays as it
    // is.
    if (summary.soups == 0) return;
    const TSoupKey smallest{rule, summary.thumbnailRoot, summary.thumbnailSoup};
    std::optional<TThumbnail> thumbnail;
    if (const auto given = thumbnails.find(smallest); given != thumbnails.end()) thumbnail = given->second;
    if (!thumbnail) {
        // Root and soup are matched as well as the rule: once a smaller soup has been added, the
        // stored picture belongs to another soup and must not be reused.
        sqlite3_stmt* stored = connection_.Statement(
            "SELECT thumbnail FROM rules WHERE rule = ? AND thumbnail_root = ? AND thumbnail_soup = ?");
        sqlite3_bind_int(stored, 1, rule);
        BindText(stored, 2, summary.thumbnailRoot);
        sqlite3_bind_int64(stored, 3, summary.thumbnailSoup);
        // A blob of the wrong size leaves the thumbnail unset, which leads to the run below.
        if (sqlite3_step(stored) == SQLITE_ROW) thumbnail = ColumnThumbnail(stored, 0);
        sqlite3_reset(stored); // a statement left on a row keeps the file locked after the commit
    }
    if (!thumbnail) {
        // Made at the first need and kept for later rules; it depends only on max_gens and the
        // topology, which are fixed for this object.
        if (!runner_) runner_ = std::make_unique<TSoupRunner>(maxGens_, topology_);
        // Gives the optional a value first, since Run is handed a pointer to it.
        thumbnail.emplace();
        runner_->Run(PackSoup(SoupBits(summary.thumbnailRoot, summary.thumbnailSoup)), RuleActions(RuleOfNumber(rule)),
                     &*thumbnail);
    }

    sqlite3_stmt* write = connection_.Statement(
        "INSERT OR REPLACE INTO rules(rule, bs, codes, soups, dies, still, oscillates, none, periods, "
        "median_transient, mean_population, samples, thumbnail_root, thumbnail_soup, thumbnail, objects) "
        "VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)");
    const TRuleTable rules = RuleOfNumber(rule);
    sqlite3_bind_int(write, 1, rule);
    BindText(write, 2, FormatRule(rules));
    BindText(write, 3, RuleCodeDigits(rules));
    sqlite3_bind_int64(write, 4, summary.soups);
    // The order of kFateOrder must match the columns dies, still, oscillates, none: slot 0 goes to
    // parameter 5 and slot 3 to parameter 8, just before periods at 9.
    for (std::size_t slot = 0; slot < kFateOrder.size(); ++slot) {
        sqlite3_bind_int64(write, 5 + static_cast<int>(slot), summary.fates[slot]);
    }
    BindText(write, 9, PeriodsJson(summary));
    // A rule may have no median transient; NULL keeps that apart from a median of 0.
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
    if (sqlite3_step(write) != SQLITE_DONE) connection_.Fail();

    // The old object rows go first, since a kind's counts may have changed and the new rows are
    // plain inserts.
    sqlite3_stmt* clear = connection_.Statement("DELETE FROM rule_objects WHERE rule = ?");
    sqlite3_bind_int(clear, 1, rule);
    if (sqlite3_step(clear) != SQLITE_DONE) connection_.Fail();
    sqlite3_stmt* object = connection_.Statement(
        "INSERT INTO rule_objects(rule, name, held_by_wall, count, soups) VALUES (?, ?, ?, ?, ?)");
    for (const TRuleObjectCount& kind : summary.objectKinds) {
        // Statement reset this only once, before the loop; after each step it must be reset again
        // before new values can be bound. Old bindings survive a reset, but all five are
        // overwritten here.
        sqlite3_reset(object);
        sqlite3_bind_int(object, 1, rule);
        BindText(object, 2, kind.name);
        sqlite3_bind_int(object, 3, kind.heldByWall ? 1 : 0);
        sqlite3_bind_int64(object, 4, kind.count);
        sqlite3_bind_int64(object, 5, kind.soups);
        if (sqlite3_step(object) != SQLITE_DONE) connection_.Fail();
    }
}

void ReadThumbnails(TCensusConnection& connection, TThumbnails& thumbnails) {
    sqlite3_stmt* rules = connection.Statement("SELECT rule, thumbnail_root, thumbnail_soup, thumbnail FROM rules");
    int status = SQLITE_ROW;
    while ((status = sqlite3_step(rules)) == SQLITE_ROW) {
        // A row whose blob is no thumbnail is skipped, not refused; Rewrite can run that soup
        // again if it needs the picture.
        if (const std::optional<TThumbnail> thumbnail = ColumnThumbnail(rules, 3)) {
            // emplace leaves an existing key alone, so where two censuses hold the same soup the
            // thumbnail read first is kept.
            thumbnails.emplace(
                TSoupKey{sqlite3_column_int(rules, 0), ColumnText(rules, 1), sqlite3_column_int64(rules, 2)},
                *thumbnail);
        }
    }
    if (status != SQLITE_DONE) connection.Fail();
}
