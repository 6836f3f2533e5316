// SPDX-License-Identifier: GPL-3.0-or-later
#include "atlas/atlas_database.h"

#include <algorithm>
#include <charconv>
#include <cstring>
#include <memory>
#include <system_error>

#include <sqlite3.h>

namespace {

// Loads a whole SQLite atlas into a TAtlas value and answers small queries on it. ReadAtlas opens
// the database and hands it to a TReader, which runs one query per pass inside a single
// transaction. Each pass checks its rows and files them under their rule number, so later passes
// depend on the slots the rules pass has filled. The first failure ends the read and comes back as
// a TAtlasError in place of the atlas. The lookups at the end work on the finished value alone and
// need no database.
constexpr const char* kFateNames[kAtlasFates] = {"dies", "still", "oscillates", "none"};

struct TCloseDatabase {
    // sqlite3_close refuses while a statement is still open, so every TStatement must be gone
    // before the TDatabase that made it.
    void operator()(sqlite3* db) const { sqlite3_close(db); }
};
struct TFinalize {
    void operator()(sqlite3_stmt* statement) const { sqlite3_finalize(statement); }
};
using TDatabase = std::unique_ptr<sqlite3, TCloseDatabase>;
using TStatement = std::unique_ptr<sqlite3_stmt, TFinalize>;

// What SQLite says of the last failure, as one of our codes: a file that is
// not a database, or one without our tables, is not an atlas; anything else
// is a failure to read it.
TAtlasError SqliteError(sqlite3* db, const std::filesystem::path& path) {
    // Code and message are taken before any further call on this connection, which could replace
    // them; the message is copied because SQLite owns its buffer.
    const int code = sqlite3_errcode(db);
    const std::string message = sqlite3_errmsg(db);
    const bool notAtlas =
        code == SQLITE_NOTADB || message.starts_with("no such table") || message.starts_with("no such column");
    return {notAtlas ? TAtlasErrorCode::NotAnAtlas : TAtlasErrorCode::Unreadable, path, -1, message};
}

// A NULL column gives an empty string, and a number its decimal text. The length is asked after
// the text, so it counts the bytes of the converted form. Conversion can disturb what
// sqlite3_column_type reports, so callers check a column's type first.
std::string Text(sqlite3_stmt* statement, int column) {
    const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(statement, column));
    return text == nullptr ? std::string()
                           : std::string(text, static_cast<std::size_t>(sqlite3_column_bytes(statement, column)));
}

bool IsInteger(sqlite3_stmt* statement, int column) { return sqlite3_column_type(statement, column) == SQLITE_INTEGER; }

// The whole text must be one decimal number: "12" gives 12, while an empty text, "12x", " 12" or a
// value beyond 64 bits gives nothing.
std::optional<std::int64_t> ParseInteger(const std::string& text) {
    std::int64_t value = 0;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (error != std::errc() || end != text.data() + text.size()) return std::nullopt;
    return value;
}

std::optional<TAtlasFate> FateNamed(const std::string& name) {
    // The index found is cast straight to the enum, so kFateNames must stay in TAtlasFate order.
    for (std::size_t i = 0; i < kAtlasFates; ++i)
        if (name == kFateNames[i]) return static_cast<TAtlasFate>(i);
    return std::nullopt;
}

// Borrows the connection, which must outlive it, and keeps the path only to name the file in
// errors. An atlas whose Read failed may be partly filled and is to be dropped.
class TReader {
public:
    TReader(sqlite3* db, std::filesystem::path path) : db_(db), path_(std::move(path)) {}

    // In one read transaction: a census writing the file meanwhile cannot
    // show the rules of one moment and the periods of another.
    std::optional<TAtlasError> Read(TAtlas& atlas) {
        // A plain BEGIN takes no lock yet; the first SELECT fixes the state of the file that all
        // later queries see.
        if (sqlite3_exec(db_, "BEGIN", nullptr, nullptr, nullptr) != SQLITE_OK) return SqliteError(db_, path_);
        auto error = ReadAll(atlas);
        // Reached after a failed read too, to end the transaction. The statements are already
        // finalised by then, and nothing was written, so the result does not matter.
        sqlite3_exec(db_, "COMMIT", nullptr, nullptr, nullptr);
        return error;
    }

private:
    // The order matters: Parameters decides hasObjects, Rules fills the slots the later passes
    // look up, and InvalidJson must pass before Periods and Samples unpack the JSON columns. A
    // schema 1 atlas skips the objects query.
    std::optional<TAtlasError> ReadAll(TAtlas& atlas) {
        if (auto error = Parameters(atlas)) return error;
        if (auto error = Rules(atlas)) return error;
        if (auto error = InvalidJson()) return error;
        if (auto error = Periods(atlas)) return error;
        if (auto error = Samples(atlas)) return error;
        return atlas.hasObjects ? Objects(atlas) : std::nullopt;
    }

    // Runs `sql`, handing each row to `row`, which may stop with an error.
    template <class TRow> std::optional<TAtlasError> Each(const char* sql, TRow row) {
        sqlite3_stmt* raw = nullptr;
        if (sqlite3_prepare_v2(db_, sql, -1, &raw, nullptr) != SQLITE_OK) return SqliteError(db_, path_);
        // Owns the statement from here, so each return below finalises it. SqliteError builds its
        // result before that happens, while the connection still holds the step's failure.
        const TStatement statement(raw);
        for (;;) {
            const int step = sqlite3_step(raw);
            if (step == SQLITE_DONE) return std::nullopt;
            if (step != SQLITE_ROW) return SqliteError(db_, path_);
            if (auto error = row(raw)) return error;
        }
    }

    // Guards both the index and the dereference in the later passes: a row naming a rule that has
    // no rules row is refused.
    static bool Known(const TAtlas& atlas, std::int32_t number) {
        return number >= 0 && number < kRuleNumbers && atlas.rules[static_cast<std::size_t>(number)].has_value();
    }

    TAtlasError BadRow(std::int32_t rule, std::string detail) const {
        return {TAtlasErrorCode::BadRow, path_, rule, std::move(detail)};
    }

    std::optional<TAtlasError> Parameters(TAtlas& atlas) {
        if (auto error = Each("SELECT key, value FROM parameters", [&](sqlite3_stmt* s) -> std::optional<TAtlasError> {
                atlas.parameters[Text(s, 0)] = Text(s, 1);
                return std::nullopt;
            }))
            return error;
        const auto version = atlas.parameters.find("schema_version");
        if (version == atlas.parameters.end())
            return TAtlasError{TAtlasErrorCode::NotAnAtlas, path_, -1, "no schema_version"};
        const auto schema = ParseInteger(version->second);
        // Versions 1 and 2 pass; 0, 3 or a text that is no number is refused with the text found.
        // This comes before the other parameters, so a newer file is reported by its version and
        // not by what else differs.
        if (!schema || *schema < 1 || *schema > kAtlasSchemaVersion)
            return TAtlasError{TAtlasErrorCode::WrongVersion, path_, -1, version->second};
        atlas.hasObjects = *schema >= 2;
        const auto maxGens = atlas.parameters.find("max_gens");
        // A missing, malformed or negative max_gens all end in the same error.
        const auto value = maxGens == atlas.parameters.end() ? std::nullopt : ParseInteger(maxGens->second);
        if (!value || *value < 0) return TAtlasError{TAtlasErrorCode::NotAnAtlas, path_, -1, "no max_gens"};
        atlas.maxGenerations = *value;
        // Without this parameter the TTopology::Wall default stands; a name that TopologyOfName
        // does not know is refused rather than replaced by the default.
        if (const auto topology = atlas.parameters.find("topology"); topology != atlas.parameters.end()) {
            const std::optional<TTopology> named = TopologyOfName(topology->second);
            if (!named) return TAtlasError{TAtlasErrorCode::NotAnAtlas, path_, -1, "topology " + topology->second};
            atlas.topology = *named;
        }
        return std::nullopt;
    }

    std::optional<TAtlasError> Rules(TAtlas& atlas) {
        // The handler reads columns by position, so the list must keep its order; columns 4 to 7
        // must also follow TAtlasFate.
        return Each("SELECT rule, bs, codes, soups, dies, still, oscillates, none, median_transient, "
                    "mean_population, thumbnail_root, thumbnail_soup, thumbnail FROM rules",
                    [&](sqlite3_stmt* s) -> std::optional<TAtlasError> {
                        // Checked first because SQLite would quietly read a non-numeric text as 0,
                        // which is a valid rule number.
                        if (!IsInteger(s, 0)) return BadRow(-1, "rule");
                        const std::int64_t number = sqlite3_column_int64(s, 0);
                        // Compared at 64 bits, before narrowing: 4294967296 would otherwise become
                        // rule 0.
                        if (number < 0 || number >= kRuleNumbers) return BadRow(-1, "rule " + std::to_string(number));
                        TAtlasRule rule;
                        rule.number = static_cast<std::int32_t>(number);
                        rule.rules = RuleOfNumber(rule.number);
                        // The table is derived from the number, and the stored digits must agree
                        // with it, so a file numbering its rules differently is refused.
                        if (Text(s, 2) != RuleCodeDigits(rule.rules)) return BadRow(rule.number, "codes");
                        rule.bs = Text(s, 1);
                        for (int column = 3; column <= 7; ++column)
                            if (!IsInteger(s, column) || sqlite3_column_int64(s, column) < 0)
                                return BadRow(rule.number, sqlite3_column_name(s, column));
                        rule.soups = sqlite3_column_int64(s, 3);
                        std::int64_t total = 0;
                        for (std::size_t i = 0; i < kAtlasFates; ++i) {
                            rule.fates[i] = sqlite3_column_int64(s, 4 + static_cast<int>(i));
                            total += rule.fates[i];
                        }
                        // Each soup meets exactly one fate: 100 soups may split as 60, 25, 10 and
                        // 5, but a sum of 99 is refused.
                        if (total != rule.soups) return BadRow(rule.number, "soups");
                        // A NULL median leaves the optional empty, which stays distinct from a
                        // median of 0.
                        if (IsInteger(s, 8)) rule.medianTransient = sqlite3_column_int64(s, 8);
                        rule.meanPopulation = sqlite3_column_double(s, 9);
                        rule.thumbnailSoup = {Text(s, 10), sqlite3_column_int64(s, 11)};
                        // The copy below reads exactly 1152 bytes. A NULL thumbnail has a length
                        // of 0 and is refused here, so memcpy never gets its null pointer.
                        if (sqlite3_column_bytes(s, 12) != static_cast<int>(rule.thumbnail.size()))
                            return BadRow(rule.number, "thumbnail");
                        std::memcpy(rule.thumbnail.data(), sqlite3_column_blob(s, 12), rule.thumbnail.size());
                        atlas.rules[static_cast<std::size_t>(rule.number)] = std::move(rule);
                        return std::nullopt;
                    });
    }

    // SQLite's JSON functions name no row when they fail; this finds it first.
    std::optional<TAtlasError> InvalidJson() {
        return Each("SELECT rule, json_valid(periods), json_valid(samples) FROM rules "
                    "WHERE NOT json_valid(periods) OR NOT json_valid(samples) LIMIT 1",
                    [&](sqlite3_stmt* s) -> std::optional<TAtlasError> {
                        // The query returns only rows with a bad column, so valid periods mean the
                        // samples are at fault; if both are bad, periods is named.
                        return BadRow(sqlite3_column_int(s, 0), sqlite3_column_int(s, 1) ? "samples" : "periods");
                    });
    }

    std::optional<TAtlasError> Periods(TAtlas& atlas) {
        // json_each gives one row per member: {"2": 40, "3": 5} becomes period 2 with 40 soups and
        // period 3 with 5. Keys arrive as text, hence ParseInteger.
        return Each("SELECT r.rule, p.key, p.value FROM rules r, json_each(r.periods) p",
                    [&](sqlite3_stmt* s) -> std::optional<TAtlasError> {
                        const std::int32_t number = sqlite3_column_int(s, 0);
                        const auto period = ParseInteger(Text(s, 1));
                        if (!Known(atlas, number) || !period || *period < 1 || !IsInteger(s, 2))
                            return BadRow(number, "periods");
                        atlas.rules[static_cast<std::size_t>(number)]->periods[*period] = sqlite3_column_int64(s, 2);
                        return std::nullopt;
                    });
    }

    std::optional<TAtlasError> Samples(TAtlas& atlas) {
        // The outer json_each walks the fates by name, the inner one that fate's list of [root,
        // soup] pairs. Ordering by s.id keeps the list's own order, on which FirstSample relies.
        return Each(
            "SELECT r.rule, f.key, json_extract(s.value, '$[0]'), json_extract(s.value, '$[1]') "
            "FROM rules r, json_each(r.samples) f, json_each(f.value) s ORDER BY r.rule, f.id, s.id",
            [&](sqlite3_stmt* s) -> std::optional<TAtlasError> {
                const std::int32_t number = sqlite3_column_int(s, 0);
                const auto fate = FateNamed(Text(s, 1));
                if (!Known(atlas, number) || !fate || sqlite3_column_type(s, 2) != SQLITE_TEXT || !IsInteger(s, 3))
                    return BadRow(number, "samples");
                atlas.rules[static_cast<std::size_t>(number)]->samples[static_cast<std::size_t>(*fate)].push_back(
                    {Text(s, 2), sqlite3_column_int64(s, 3)});
                return std::nullopt;
            });
    }

    // In the order the census keeps them, so read as they come.
    std::optional<TAtlasError> Objects(TAtlas& atlas) {
        // MostCommonObjects takes a prefix of this list, so the descending count must remain the
        // first key within a rule.
        return Each("SELECT rule, name, held_by_wall, count, soups FROM rule_objects "
                    "ORDER BY rule, count DESC, name, held_by_wall",
                    [&](sqlite3_stmt* s) -> std::optional<TAtlasError> {
                        const std::int32_t number = sqlite3_column_int(s, 0);
                        if (!Known(atlas, number) || sqlite3_column_type(s, 1) != SQLITE_TEXT || !IsInteger(s, 2) ||
                            !IsInteger(s, 3) || sqlite3_column_int64(s, 3) < 1 || !IsInteger(s, 4))
                            return BadRow(number, "rule_objects");
                        atlas.rules[static_cast<std::size_t>(number)]->objects.push_back(
                            {Text(s, 1), sqlite3_column_int(s, 2) != 0, sqlite3_column_int64(s, 3),
                             sqlite3_column_int64(s, 4)});
                        return std::nullopt;
                    });
    }

    sqlite3* db_;
    std::filesystem::path path_;
};

} // namespace

const char* AtlasFateName(TAtlasFate fate) { return kFateNames[static_cast<std::size_t>(fate)]; }

TAtlasFate TAtlasRule::CommonFate() const {
    std::size_t most = 0;
    // Only a strictly larger count replaces the leader: 40, 40, 15, 5 gives Dies, as do four
    // zeros.
    for (std::size_t i = 1; i < kAtlasFates; ++i)
        if (fates[i] > fates[most]) most = i;
    return static_cast<TAtlasFate>(most);
}

std::optional<TSoupName> TAtlasRule::FirstSample(TAtlasFate fate) const {
    if (const auto& wanted = samples[static_cast<std::size_t>(fate)]; !wanted.empty()) return wanted.front();
    for (const auto& list : samples)
        if (!list.empty()) return list.front();
    return std::nullopt;
}

// Null both for a number out of range and for a rule not in the atlas. The pointer refers into
// this atlas and must not outlive it.
const TAtlasRule* TAtlas::Rule(std::int32_t number) const {
    if (number < 0 || number >= kRuleNumbers) return nullptr;
    const auto& rule = rules[static_cast<std::size_t>(number)];
    return rule ? &*rule : nullptr;
}

std::int32_t TAtlas::RuleCount() const {
    std::int32_t count = 0;
    // The vector has a slot for every rule number, so its size says nothing about how many were
    // read.
    for (const auto& rule : rules) count += rule ? 1 : 0;
    return count;
}

std::vector<TAtlasObject> MostCommonObjects(const TAtlasRule& rule, std::size_t most) {
    // The clamp keeps the default SIZE_MAX, or 5 asked of 3 kinds, from running past the end.
    const auto end = rule.objects.begin() + static_cast<std::ptrdiff_t>(std::min(most, rule.objects.size()));
    return {rule.objects.begin(), end};
}

// Slots are visited by rule number, which gives the ascending order, and a rule is listed once
// even if it has the object both free and held. A schema 1 atlas yields an empty list.
std::vector<std::int32_t> RulesProducing(const TAtlas& atlas, std::string_view name) {
    std::vector<std::int32_t> numbers;
    for (const auto& rule : atlas.rules) {
        if (!rule) continue;
        const bool produces = std::any_of(rule->objects.begin(), rule->objects.end(),
                                          [&](const TAtlasObject& object) { return object.name == name; });
        if (produces) numbers.push_back(rule->number);
    }
    return numbers;
}

TExpected<TAtlas, TAtlasError> ReadAtlas(const std::filesystem::path& path) {
    std::error_code error;
    // Only a definite absence counts as Missing; if the check itself fails, SQLite gets to try the
    // file and report why it cannot be opened.
    if (!std::filesystem::exists(path, error) && !error) return TAtlasError{TAtlasErrorCode::Missing, path, -1, {}};
    sqlite3* raw = nullptr;
    // Read-write where the file allows it (SQLite falls back to read-only
    // where not), so that the journal of a killed census is rolled back
    // rather than refused.
    const int opened = sqlite3_open_v2(path.c_str(), &raw, SQLITE_OPEN_READWRITE, nullptr);
    // Takes ownership before the result is checked, since a failed open can still leave a handle
    // to close. The message comes from the code because that handle may also be null.
    const TDatabase db(raw);
    if (opened != SQLITE_OK) return TAtlasError{TAtlasErrorCode::Unreadable, path, -1, sqlite3_errstr(opened)};
    // A census may be writing it: wait for its transaction rather than fail.
    sqlite3_busy_timeout(raw, 5000);
    auto atlas = std::make_unique<TAtlas>();
    if (auto failure = TReader(raw, path).Read(*atlas)) return *failure;
    return std::move(*atlas);
}
