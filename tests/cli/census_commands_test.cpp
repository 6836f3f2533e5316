// SPDX-License-Identifier: GPL-3.0-or-later
// soup, census and merge of the real zoltemia-cli: stored fates against plain
// stepping of the soup the tool writes, interrupted censuses resumed, merges
// against the whole, and the errors.
#include <gtest/gtest.h>

#include <signal.h>
#include <sqlite3.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <filesystem>
#include <random>
#include <string>
#include <vector>

#include "board_files.h"
#include "census_rows.h"
#include "engine/rule_number.h"
#include "census/soup.h"
#include "engine/object_kinds.h"
#include "engine/object_separation.h"
#include "engine/packed_board.h"
#include "engine/rule_notation.h"
#include "slow_fate.h"
#include "temp_folder.h"
#include "tool_runner.h"

namespace {

namespace fs = std::filesystem;

// Runs the built command-line tool in a fresh folder for each test and judges it by exit status,
// output and the files it leaves. Relative names in the arguments are files in dir, which the
// tests then read back with SQLite or the storage library. Expected values come from a second
// route: plain stepping, another spelling of the same command, or a census made in one go.
class CensusCommands : public ::testing::Test {
protected:
    void SetUp() override { ASSERT_FALSE(dir.empty()); }

    TToolRun Run(const std::vector<std::string>& arguments) { return RunTool(arguments, dir); }

    // Comes before dir, which is initialised from it.
    TempFolder folder{"zoltemia-census", TempFolder::Kept::OnFailure};
    fs::path dir = folder.Path();
};

// For changing a database behind the tool's back. A failed assertion returns from this helper
// only; the calling test carries on, marked as failed.
void Execute(const fs::path& path, const std::string& sql) {
    sqlite3* db = nullptr;
    ASSERT_EQ(sqlite3_open(path.c_str(), &db), SQLITE_OK);
    ASSERT_EQ(sqlite3_exec(db, sql.c_str(), nullptr, nullptr, nullptr), SQLITE_OK) << sqlite3_errmsg(db);
    sqlite3_close(db);
}

// Takes field `index`, counted from 0, out of a line made by Rows. In "5|check|7|" field 2 starts
// after two bars, at position 8, and is "7". The line must have that many fields: beyond the last
// bar, find gives npos, and adding 1 wraps round to the start. A value that holds a '|' itself
// would shift the fields after it.
std::string Field(const std::string& row, std::size_t index) {
    std::size_t from = 0;
    for (std::size_t i = 0; i < index; ++i) from = row.find('|', from) + 1;
    return row.substr(from, row.find('|', from) - from);
}

TEST_F(CensusCommands, SoupWritesTheSoupBoardUnderTheRuleGiven) {
    // The leading zeros must not make the index octal: 0042 is soup 42.
    ASSERT_EQ(Run({"soup", "--root", "abc", "--index", "0042", "--rule", "B36/S236", "-o", "soup.lfd"}).status, 0);
    const auto written = ReadBoardFile(dir / "soup.lfd");
    // Goes through the rule's number and back, so the expected board carries the table that this
    // number stands for.
    const auto expected = MakeSoup("abc", 42, RuleOfNumber(RuleNumber(*ParseRule("B36/S236"))));
    EXPECT_EQ(written->cells, expected->cells);
    EXPECT_EQ(written->rules, expected->rules);
    EXPECT_EQ(written->population, expected->population);
    // The default root and rule, as RLE on standard output.
    const TToolRun rle = Run({"soup", "--index", "1", "-o", "-", "--to", "rle"});
    ASSERT_EQ(rle.status, 0) << rle.err;
    EXPECT_NE(rle.out.find("rule = B3/S23:P96,96"), std::string::npos) << rle.out;
    // Naming the root that is used by default must change nothing, which pins the default itself.
    EXPECT_EQ(Run({"soup", "--index", "1", "--root", "zoltemia", "-o", "-", "--to", "rle"}).out, rle.out);
}

TEST_F(CensusCommands, StoredFatesEqualPlainSteppingOfTheWrittenSoup) {
    // A new stretch of rules on each run; the trace prints the seed, with which a failure can be
    // repeated.
    const unsigned seed = std::random_device{}();
    SCOPED_TRACE("seed " + std::to_string(seed));
    std::mt19937 rng(seed);
    // The upper bound is inclusive: from 19643, the last start allowed, the 40 rules end at 19682,
    // the highest number.
    const std::int32_t from = std::uniform_int_distribution<std::int32_t>(0, kRuleNumbers - 40)(rng);
    // Must equal the --max-gens passed below, or the two sides would give up at different
    // generations.
    constexpr std::int64_t kCap = 300;
    const std::string rules = std::to_string(from) + ".." + std::to_string(from + 39);
    const TToolRun census =
        Run({"census", "--rules", rules, "--soups", "5..9", "--root", "check", "--max-gens", "300", "-o", "c.sqlite"});
    ASSERT_EQ(census.status, 0) << census.err;
    EXPECT_EQ(census.out, "200 soups of 40 rules in c.sqlite (0 were there already)\n");
    std::vector<std::string> rows;
    // The last column folds a soup's objects into one text such as "block*3 blinker*1!", with '!'
    // for those held by the wall. The inner ORDER BY sets the order of the kinds, and the expected
    // text below is built in the same one. With no objects group_concat gives NULL.
    const std::string all =
        Rows(dir / "c.sqlite", "SELECT rule, root, soup, fate, transient, period, population, min_population, "
                               "max_population, generations, objects, (SELECT group_concat(name || '*' || count || "
                               "iif(held_by_wall, '!', ''), ' ') FROM (SELECT * FROM soup_objects o WHERE o.rule = "
                               "s.rule AND o.root = s.root AND o.soup = s.soup ORDER BY count DESC, name, "
                               "held_by_wall)) FROM soups s ORDER BY rule, root, soup");
    // Each line ends in a newline, so the step past the last one lands exactly on the size and
    // ends the loop.
    for (std::size_t at = 0; at < all.size(); at = all.find('\n', at) + 1)
        rows.push_back(all.substr(at, all.find('\n', at) - at));
    ASSERT_EQ(rows.size(), 200U);
    // Plain stepping is slow, so twelve of the 200 rows, drawn at random, stand for the rest.
    std::shuffle(rows.begin(), rows.end(), rng);
    rows.resize(12);
    for (const std::string& row : rows) {
        SCOPED_TRACE(row);
        // Turns the stored number into code digits and then into notation, so the soup command is
        // given the rule as text and the number's reading is checked along the way.
        const std::string rule = RuleCodeDigits(RuleOfNumber(std::stoi(Field(row, 0))));
        ASSERT_EQ(Run({"soup", "--root", "check", "--index", Field(row, 2), "--rule", FormatRule(*ParseRuleCodes(rule)),
                       "-o", "s.lfd"})
                      .status,
                  0);
        const auto board = ReadBoardFile(dir / "s.lfd");
        const TFateAnalysis slow = SlowFate(*board, kCap);
        const bool none = slow.fate.kind == TFateKind::None;
        // The stored population belongs to the first generation of the cycle, or to the cap when
        // the soup has not settled by then.
        const std::int64_t at = none ? kCap : slow.fate.transient;
        // Built in the column order of the query, from the fate on. The extremes are taken over
        // all the populations that plain stepping recorded. An unsettled soup has NULL for
        // transient and period, and its generations are the cap itself.
        const std::string expected =
            std::string(FateName(slow.fate.kind)) + "|" + (none ? "NULL" : std::to_string(slow.fate.transient)) + "|" +
            (none ? "NULL" : std::to_string(slow.fate.period)) + "|" +
            std::to_string(slow.populations[static_cast<std::size_t>(at)]) + "|" +
            std::to_string(*std::min_element(slow.populations.begin(), slow.populations.end())) + "|" +
            std::to_string(*std::max_element(slow.populations.begin(), slow.populations.end())) + "|" +
            std::to_string(none ? kCap : slow.generations + 1);
        // The objects as identify finds them, from its own fate of the soup.
        std::string objects = "NULL|NULL";
        // An unsettled soup has no final cycle to take objects from, so both the count and the
        // kinds stay NULL.
        if (!none) {
            const TObjectSurvey survey =
                SurveyObjects(PackBoard(board->cells), board->rules, 2 * kCap, TTopology::Wall);
            objects = std::to_string(survey.objects.size()) + "|";
            const char* separator = "";
            for (const TObjectKind& kind : CountObjectKinds(survey.objects)) {
                objects += separator + kind.name + "*" + std::to_string(kind.count) + (kind.heldByWall ? "!" : "");
                separator = " ";
            }
            // A settled soup may have no objects, for example when it dies out: the count is then
            // 0 but the kinds are still NULL, "0|NULL".
            if (survey.objects.empty()) objects += "NULL";
        }
        // The three nested searches skip rule, root and soup, which say which soup this is rather
        // than what became of it.
        EXPECT_EQ(row.substr(row.find('|', row.find('|', row.find('|') + 1) + 1) + 1), expected + "|" + objects + "|");
    }
}

TEST_F(CensusCommands, JsonLinesHoldTheStoredFates) {
    // The database gets the rule as code digits and the JSON run gets it as notation. The digits
    // stand for 0 to 8 neighbours, and 221022222 has 0, birth, at three neighbours and 1, survival
    // only, at two: B3/S23.
    ASSERT_EQ(Run({"census", "--rules", "221022222", "--soups", "0..5", "--root", "j", "-o", "j.sqlite"}).status, 0);
    const TToolRun json = Run({"census", "--rules", "B3/S23", "--soups", "0..5", "--root", "j", "--json"});
    ASSERT_EQ(json.status, 0) << json.err;
    std::string expected;
    // The list has a single element, the text of the whole query, which the inner loop cuts into
    // lines. SQL NULL is turned into the bare word null, and json() makes held_by_wall a true
    // boolean instead of a quoted string. A soup without objects gives an empty array here, as
    // json_group_array returns [] for no rows.
    for (const std::string& row :
         {Rows(dir / "j.sqlite",
               "SELECT soup, fate, coalesce(transient, 'null'), coalesce(period, 'null'), population, min_population, "
               "max_population, generations, coalesce(objects, 'null'), (SELECT json_group_array(json_object('name', "
               "name, 'count', count, 'held_by_wall', json(iif(held_by_wall, 'true', 'false')))) FROM (SELECT * FROM "
               "soup_objects o WHERE o.rule = s.rule AND o.root = s.root AND o.soup = s.soup ORDER BY count DESC, "
               "name, held_by_wall)) FROM soups s ORDER BY soup")}) {
        for (std::size_t at = 0; at < row.size(); at = row.find('\n', at) + 1) {
            const std::string line = row.substr(at, row.find('\n', at) - at);
            // Spells out key order and spacing, since the output is compared byte for byte and not
            // as parsed JSON.
            expected += R"({"rule":"B3/S23","codes":"221022222","root":"j","soup":)" + Field(line, 0) + R"(,"fate":")" +
                        Field(line, 1) + R"(","transient":)" + Field(line, 2) + R"(,"period":)" + Field(line, 3) +
                        R"(,"population":)" + Field(line, 4) + R"(,"min_population":)" + Field(line, 5) +
                        R"(,"max_population":)" + Field(line, 6) + R"(,"generations":)" + Field(line, 7) +
                        R"(,"objects":)" + Field(line, 8) + R"(,"kinds":)" + Field(line, 9) + "}\n";
        }
    }
    EXPECT_EQ(json.out, expected);
}

// The name only selects the rule: the output must still show its notation, so both runs print the
// same bytes.
TEST_F(CensusCommands, OneRuleMayBeGivenByName) {
    const TToolRun byText = Run({"census", "--rules", "B3678/S34678", "--soups", "0..2", "--root", "n", "--json"});
    ASSERT_EQ(byText.status, 0) << byText.err;
    const TToolRun byName = Run({"census", "--rules", "Day & Night", "--soups", "0..2", "--root", "n", "--json"});
    ASSERT_EQ(byName.status, 0) << byName.err;
    EXPECT_EQ(byName.out, byText.out);
    EXPECT_NE(byName.out.find(R"("rule":"B3678/S34678")"), std::string::npos) << byName.out;
}

TEST_F(CensusCommands, AnInterruptedCensusResumedEndsAsAWholeOne) {
    // Work for at least two seconds of this build (a sanitizer build steps
    // some twenty times slower than a release build, and rules differ
    // widely in cost), so that the census commits, once a second, before it
    // ends.
    int rules = 200;
    // Kept outside the loop, as the interrupted runs below reuse the arguments of the last, long
    // enough run.
    std::vector<std::string> whole;
    for (;;) {
        whole = {"census", "--rules",     "0.." + std::to_string(rules - 1), "--soups", "3..4", "--max-gens", "2000",
                 "-o",     "whole.sqlite"};
        // Otherwise the next round would go on from the stored soups and time only the remainder.
        fs::remove(dir / "whole.sqlite");
        const auto from = std::chrono::steady_clock::now();
        ASSERT_EQ(Run(whole).status, 0);
        const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - from).count();
        if (seconds >= 2 || rules == kRuleNumbers) break;
        // Aims at four seconds: 200 rules in half a second become 1600. Below two seconds the
        // factor is more than 2, so the loop soon reaches its time or the full set of rules.
        rules = std::min(kRuleNumbers, static_cast<int>(rules * 4 / seconds));
    }
    // Stopped once a quarter of the rules are committed, as a reader sees them.
    const auto quarterCommitted = [&] {
        sqlite3* db = nullptr;
        std::int64_t stored = 0;
        if (sqlite3_open_v2((dir / "cut.sqlite").c_str(), &db, SQLITE_OPEN_READONLY, nullptr) == SQLITE_OK) {
            // Waits up to a second for the writer's lock instead of failing at once.
            sqlite3_busy_timeout(db, 1000);
            sqlite3_stmt* count = nullptr;
            if (sqlite3_prepare_v2(db, "SELECT count(*) FROM rules", -1, &count, nullptr) == SQLITE_OK &&
                sqlite3_step(count) == SQLITE_ROW) {
                stored = sqlite3_column_int64(count, 0);
            }
            // The statement goes before the connection: sqlite3_close refuses while one is still
            // open.
            sqlite3_finalize(count);
        }
        sqlite3_close(db);
        return stored >= rules / 4;
    };
    // Ctrl+C, and a crash: either leaves a census that the same command completes.
    for (const int signal : {SIGINT, SIGKILL}) {
        SCOPED_TRACE(signal);
        // The round before left a complete database here, which would have nothing left to
        // interrupt.
        fs::remove(dir / "cut.sqlite");
        std::vector<std::string> cut = whole;
        // Relies on the output name being the last argument of `whole`.
        cut.back() = "cut.sqlite";
        const TToolRun stopped = RunToolSignalled(cut, dir, quarterCommitted, signal);
        // After Ctrl+C the tool ends by itself with 130, that is 128 + 2, the number of SIGINT.
        // SIGKILL cannot be caught, so there is no exit status, which the runner reports as -1,
        // and no advice on standard error to look for.
        ASSERT_EQ(stopped.status, signal == SIGINT ? 130 : -1) << stopped.err;
        if (signal == SIGINT) {
            EXPECT_NE(stopped.err.find("run the same command again"), std::string::npos) << stopped.err;
        }
        // Rows opens the file for writing, so a journal left by the kill is rolled back before
        // counting. The text reads like "150|" and a newline; stoi stops at the bar.
        const std::string part = Rows(dir / "cut.sqlite", "SELECT count(*) FROM soups");
        EXPECT_GT(std::stoi(part), 0) << "nothing was stored before the stop";
        // Soups 3 and 4 of each rule make 2 * rules in a whole census.
        EXPECT_LT(std::stoi(part), 2 * rules) << "the census ended before it was stopped";
        const TToolRun resumed = Run(cut);
        ASSERT_EQ(resumed.status, 0) << resumed.err;
        // The resumed run must find exactly the soups counted after the stop, neither losing a
        // committed one nor counting one twice.
        EXPECT_NE(resumed.out.find("(" + part.substr(0, part.find('|')) + " were there already)"), std::string::npos)
            << resumed.out;
        EXPECT_EQ(CensusRows(dir / "cut.sqlite"), CensusRows(dir / "whole.sqlite"));
    }
}

// A census that crashed after its transaction had written into the file
// leaves a hot journal. merge and atlas roll it back, as the census does when
// it goes on, rather than refuse the file or read the half-written state.
TEST_F(CensusCommands, MergeAndAtlasRollBackTheJournalACrashLeft) {
    ASSERT_EQ(Run({"census", "--rules", "100..199", "--soups", "0..3", "-o", "whole.sqlite"}).status, 0);
    const auto whole = CensusRows(dir / "whole.sqlite");
    // The moment of the crash, copied: a transaction that has emptied both
    // tables, with a cache too small to hold its changes back from the file.
    sqlite3* db = nullptr;
    ASSERT_EQ(sqlite3_open((dir / "whole.sqlite").c_str(), &db), SQLITE_OK);
    // With room for about one page, SQLite has to write changed pages into the database before the
    // commit, while the journal keeps their old content. With a larger cache the file might still
    // be untouched and the copies would prove nothing.
    ASSERT_EQ(sqlite3_exec(db, "PRAGMA cache_size = 1; BEGIN; DELETE FROM soups; DELETE FROM rules;", nullptr, nullptr,
                           nullptr),
              SQLITE_OK)
        << sqlite3_errmsg(db);
    // Copied while the transaction is open, so that the two files fit together. SQLite finds a
    // journal by the database's name with "-journal" added, so both copies must be renamed alike.
    // Each command gets its own pair, because the first to open one rolls it back.
    for (const char* name : {"crashed-a", "crashed-b"}) {
        fs::copy_file(dir / "whole.sqlite", dir / (std::string(name) + ".sqlite"));
        fs::copy_file(dir / "whole.sqlite-journal", dir / (std::string(name) + ".sqlite-journal"));
    }
    sqlite3_exec(db, "ROLLBACK", nullptr, nullptr, nullptr);
    sqlite3_close(db);

    const TToolRun merged = Run({"merge", "crashed-a.sqlite", "-o", "merged.sqlite"});
    ASSERT_EQ(merged.status, 0) << merged.err;
    // 100 rules with four soups each; had the half-done deletion been read, there would be fewer.
    EXPECT_EQ(merged.out, "400 soups of 100 rules in merged.sqlite\n");
    EXPECT_EQ(CensusRows(dir / "merged.sqlite"), whole);
    const TToolRun atlas = Run({"atlas", "crashed-b.sqlite", "-o", "atlas.png"});
    EXPECT_EQ(atlas.status, 0) << atlas.err;
    // SQLite deletes the journal once it has been rolled back, so its absence shows that atlas did
    // so and did not just read around it.
    EXPECT_FALSE(fs::exists(dir / "crashed-b.sqlite-journal"));
}

TEST_F(CensusCommands, ShowsItsProgressOnATerminal) {
    // Runs on a terminal and with a delay of 0, so that a short census has a bar to show.
    const TToolRun run = RunToolOnTerminal({"census", "--rules", "0..199", "--soups", "0..3", "-o", "p.sqlite"}, dir,
                                           {"ZOLTEMIA_PROGRESS_AFTER_MS=0"});
    EXPECT_EQ(run.status, 0) << run.err;
    // 200 rules with soups 0 to 3 give the total of 800.
    EXPECT_NE(run.err.find("/800 soups"), std::string::npos) << run.err;
    // Back to the start of the line, then the terminal sequence that erases to its end.
    EXPECT_NE(run.err.find("\r\033[K"), std::string::npos) << "the bar is wiped at the end";
}

TEST_F(CensusCommands, MergingHalvesGivesTheWholeAndItselfChangesNothing) {
    // Returns nothing, as the fatal assertion inside needs; a failure ends only this call.
    const auto census = [&](const std::string& rules, const std::string& soups, const std::string& root,
                            const std::string& out) {
        const TToolRun run =
            Run({"census", "--rules", rules, "--soups", soups, "--root", root, "--max-gens", "500", "-o", out});
        ASSERT_EQ(run.status, 0) << run.err;
    };
    // Two runs into one file: the second adds soups of another root beside those already there.
    census("100..299", "0..3", "a", "whole.sqlite");
    census("100..299", "4..5", "b", "whole.sqlite");
    // Halves that overlap in soups 1 and 2, and a third with the other root.
    census("100..299", "0..2", "a", "first.sqlite");
    census("100..299", "1..3", "a", "second.sqlite");
    census("100..299", "4..5", "b", "third.sqlite");
    // The inputs are given out of order on purpose, as the result must not depend on it.
    const TToolRun merged = Run({"merge", "second.sqlite", "third.sqlite", "first.sqlite", "-o", "merged.sqlite"});
    ASSERT_EQ(merged.status, 0) << merged.err;
    // Root a has four soups and root b two, so 6 * 200 rules. The overlap counts once: the halves
    // alone would add up to 1200 for root a.
    EXPECT_EQ(merged.out, "1200 soups of 200 rules in merged.sqlite\n");
    EXPECT_EQ(CensusRows(dir / "merged.sqlite"), CensusRows(dir / "whole.sqlite"));

    ASSERT_EQ(Run({"merge", "whole.sqlite", "whole.sqlite", "-o", "twice.sqlite"}).status, 0);
    EXPECT_EQ(CensusRows(dir / "twice.sqlite"), CensusRows(dir / "whole.sqlite"));
    // Over an input: the output replaces it only once it is complete.
    ASSERT_EQ(Run({"merge", "merged.sqlite", "first.sqlite", "-o", "merged.sqlite"}).status, 0);
    // first.sqlite adds nothing that merged.sqlite lacks, so the replaced file must still equal
    // the whole.
    EXPECT_EQ(CensusRows(dir / "merged.sqlite"), CensusRows(dir / "whole.sqlite"));
}

// merge writes through a link to where it leads, as census does, even where
// nothing is there yet; the link stays a link.
TEST_F(CensusCommands, MergeAndCensusWriteThroughALink) {
    fs::create_directory(dir / "store");
    // A relative target is resolved from the link's own folder. Neither file exists yet, so both
    // links lead nowhere when the commands start.
    fs::create_symlink("store/census.sqlite", dir / "census.sqlite");
    fs::create_symlink("store/merged.sqlite", dir / "merged.sqlite");
    ASSERT_EQ(Run({"census", "--rules", "5", "--soups", "0..1", "-o", "census.sqlite"}).status, 0);
    const TToolRun merged = Run({"merge", "census.sqlite", "-o", "merged.sqlite"});
    ASSERT_EQ(merged.status, 0) << merged.err;
    EXPECT_EQ(merged.out, "2 soups of 1 rules in merged.sqlite\n");
    for (const char* name : {"census.sqlite", "merged.sqlite"}) {
        // Replacing the output by renaming over its name would turn the link into a plain file;
        // the pair of checks tells the two apart.
        EXPECT_TRUE(fs::is_symlink(dir / name)) << name;
        EXPECT_TRUE(fs::is_regular_file(dir / "store" / name)) << name;
    }
    EXPECT_EQ(CensusRows(dir / "store/merged.sqlite"), CensusRows(dir / "store/census.sqlite"));
    // Once more over the file the link leads to.
    ASSERT_EQ(Run({"merge", "census.sqlite", "merged.sqlite", "-o", "merged.sqlite"}).status, 0);
    EXPECT_TRUE(fs::is_symlink(dir / "merged.sqlite"));
    EXPECT_EQ(CensusRows(dir / "store/merged.sqlite"), CensusRows(dir / "store/census.sqlite"));
}

TEST_F(CensusCommands, MergeRefusesADisagreementNamingItAndWritesNothing) {
    ASSERT_EQ(Run({"census", "--rules", "18467", "--soups", "0..3", "--root", "d", "-o", "a.sqlite"}).status, 0);
    fs::copy_file(dir / "a.sqlite", dir / "b.sqlite");
    // One field of one soup differs, so the message can be checked down to the rule, root and soup
    // number.
    Execute(dir / "b.sqlite", "UPDATE soups SET max_population = max_population + 1 WHERE soup = 2");
    const TToolRun run = Run({"merge", "a.sqlite", "b.sqlite", "-o", "m.sqlite"});
    EXPECT_EQ(run.status, 1);
    // The blame falls on the later file, as the inputs are compared in the order given.
    EXPECT_EQ(run.err, "zoltemia-cli: b.sqlite: rule 18467 (B3/S23), root 'd', soup 2 has another fate than in the "
                       "databases before it\n");
    EXPECT_FALSE(fs::exists(dir / "m.sqlite"));
    // Just the two inputs. This has to be counted before c.sqlite is made below.
    EXPECT_EQ(std::distance(fs::directory_iterator(dir), fs::directory_iterator()), 2) << "no partial file left";

    ASSERT_EQ(
        Run({"census", "--rules", "18467", "--soups", "0..3", "--root", "d", "--max-gens", "99", "-o", "c.sqlite"})
            .status,
        0);
    // The first input sets the cap, here the default of 1000, and the second is measured against
    // it.
    const TToolRun caps = Run({"merge", "a.sqlite", "c.sqlite", "-o", "m.sqlite"});
    EXPECT_EQ(caps.status, 1);
    EXPECT_EQ(caps.err, "zoltemia-cli: c.sqlite: holds a census with --max-gens 99, not 1000; one database keeps "
                        "one cap\n");
}

// Status 2 stands for a faulty command line, 1 for a file that cannot be opened or does not fit.
struct TErrorCase {
    std::vector<std::string> arguments;
    int status;
    std::string message; // a part of standard error
};

// A census from before objects were counted: census will not go on into it
// and says how to get its objects; merge gets them, atlas draws it as it is.
TEST_F(CensusCommands, ACensusWithoutObjectsIsMergedForThemAndStillDrawn) {
    ASSERT_EQ(Run({"census", "--rules", "18460..18470", "--soups", "0..3", "-o", "whole.sqlite"}).status, 0);
    ASSERT_EQ(Run({"census", "--rules", "18460..18470", "--soups", "0..3", "-o", "old.sqlite"}).status, 0);
    // Both files came from the same command, so what is removed here is the only difference that
    // merge has to make good.
    ForgetObjects(dir / "old.sqlite");
    // Asks for two more soups per rule than are stored, so there would be real work to add.
    const TToolRun resumed = Run({"census", "--rules", "18460..18470", "--soups", "0..5", "-o", "old.sqlite"});
    EXPECT_EQ(resumed.status, 1);
    EXPECT_EQ(resumed.err, "zoltemia-cli: old.sqlite: a census from before objects were counted (schema_version 1) "
                           "cannot be added to; `zoltemia-cli merge old.sqlite -o NEW.sqlite` gives its soups their "
                           "objects (running them again), then go on into NEW.sqlite\n");
    const TToolRun atlas = Run({"atlas", "old.sqlite", "-o", "old.png"});
    EXPECT_EQ(atlas.status, 0) << atlas.err;
    const TToolRun merged = Run({"merge", "old.sqlite", "-o", "new.sqlite"});
    ASSERT_EQ(merged.status, 0) << merged.err;
    // Eleven rules with four soups each.
    EXPECT_EQ(merged.out, "44 soups of 11 rules in new.sqlite\n");
    // The merged file must equal a census that counted objects from the start, rule totals
    // included.
    EXPECT_EQ(CensusRows(dir / "new.sqlite"), CensusRows(dir / "whole.sqlite"));
}

TEST_F(CensusCommands, ErrorsSayWhatIsWrong) {
    WriteText(dir / "text.sqlite", "not a database, only words, and more of them than a header holds......\n");
    ASSERT_EQ(Run({"census", "--rules", "5", "--soups", "0..0", "-o", "five.sqlite"}).status, 0);
    // Holds soup 1 where five.sqlite holds soup 0, so the two share no soup and only their
    // topology can clash in the merge below.
    ASSERT_EQ(Run({"census", "--rules", "5", "--soups", "1..1", "--topology", "torus", "-o", "torus.sqlite"}).status,
              0);
    // The limit on soups counts all rules: 0..5081 is 5082 soups for each of 19683 rules,
    // 100029006 in all. B36/S23 is refused because each count has one code, and none means birth
    // without survival. The bad roots are three ways to break UTF-8: a byte that never occurs in
    // it, an encoded surrogate, and a slash in a longer form than needed.
    const std::vector<TErrorCase> cases = {
        {{"census", "--soups", "7..0", "-o", "x.sqlite"}, 2, "--soups 7..0: the range runs backwards"},
        {{"census", "--soups", "0-7", "-o", "x.sqlite"}, 2, "--soups 0-7: give a range FROM..TO"},
        {{"census", "--soups", "..3", "-o", "x.sqlite"}, 2, "give a range FROM..TO"},
        {{"census", "--soups", "+1..3", "-o", "x.sqlite"}, 2, "give a range FROM..TO"},
        {{"census", "--soups", "0..5081", "-o", "x.sqlite"}, 2, "more than 100000000 soups at once"},
        {{"census", "--rules", "0..19683", "-o", "x.sqlite"}, 2, "--rules 0..19683: the numbers run from 0 to 19682"},
        {{"census", "--rules", "B36/S23", "-o", "x.sqlite"}, 2, "born on 6 but does not survive"},
        {{"census", "--rules", "221032222", "-o", "x.sqlite"}, 2, "--rules 221032222: digit 5 (count 4) is 3; each"},
        {{"census", "--rules", "221022229", "-o", "x.sqlite"}, 2, "digit 9 (count 8) is 9"},
        {{"census", "--rules", "", "-o", "x.sqlite"}, 2, "--rules: the rule is empty"},
        {{"census", "--rules", "B3/S2x", "-o", "x.sqlite"}, 2, "--rules B3/S2x: unexpected 'x'"},
        {{"census", "--max-gens", "0x10", "-o", "x.sqlite"}, 2, "not a decimal number"},
        {{"census", "--max-gens", "10000001", "-o", "x.sqlite"}, 2, "--max-gens"},
        {{"census", "--root", "", "-o", "x.sqlite"}, 2, "--root: the root must not be empty"},
        {{"census", "--root", "\xFF", "-o", "x.sqlite"}, 2, "--root \\xFF: the root must be valid UTF-8 text"},
        {{"census", "--root", "a\xED\xA0\x80", "--json"}, 2, "--root a\\xED\\xA0\\x80: the root must be valid UTF-8"},
        {{"soup", "--root", "\xC0\xAF", "--index", "0", "-o", "x.rle"}, 2, "the root must be valid UTF-8 text"},
        {{"census"}, 2, "census needs -o OUT.sqlite, or --json"},
        {{"census", "--json", "-o", "x.sqlite"}, 2, "give it or -o, not both"},
        {{"census", "-o", "-"}, 2, "for standard output give --json"},
        {{"census", "--rules", "5", "--soups", "0..0", "-o", "text.sqlite"}, 1, "text.sqlite: not a census database"},
        {{"census", "--rules", "5", "--soups", "0..0", "--max-gens", "7", "-o", "five.sqlite"},
         1,
         "five.sqlite: holds a census with --max-gens 1000, not 7"},
        {{"census", "--rules", "5", "--soups", "0..0", "--topology", "torus", "-o", "five.sqlite"},
         1,
         "five.sqlite: holds a census with --topology wall, not torus; one database keeps one topology"},
        {{"merge", "five.sqlite", "torus.sqlite", "-o", "x.sqlite"},
         1,
         "torus.sqlite: holds a census with --topology torus, not wall"},
        {{"census", "--topology", "klein", "-o", "x.sqlite"}, 2, "--topology: klein not in {wall,torus}"},
        {{"census", "--rules", "5", "-o", "no/such/folder/x.sqlite"}, 1, "no/such/folder/x.sqlite: cannot open"},
        {{"merge", "missing.sqlite", "-o", "x.sqlite"}, 1, "missing.sqlite: cannot open"},
        {{"merge", "text.sqlite", "-o", "x.sqlite"}, 1, "text.sqlite: not a census database"},
        {{"merge", "-o", "x.sqlite"}, 2, "DATABASE is required"},
        {{"soup", "--index", "-1", "-o", "x.rle"}, 2, "--index"},
        {{"soup", "-o", "x.rle"}, 2, "--index is required"},
        {{"soup", "--index", "3", "-o", "x.png"}, 2, "x.png"},
    };
    for (const TErrorCase& error : cases) {
        const TToolRun run = Run(error.arguments);
        std::string command;
        // Joined only for the failure messages, to show which command went wrong.
        for (const std::string& argument : error.arguments) command += argument + " ";
        EXPECT_EQ(run.status, error.status) << command << run.err;
        EXPECT_NE(run.err.find(error.message), std::string::npos) << command << run.err;
        // rfind from position 0 can match only at the start, so the prefix must open the output.
        EXPECT_EQ(run.err.rfind("zoltemia-cli: ", 0), 0U) << run.err;
    }
    // The failing commands share these output names, so one look at the end covers them.
    EXPECT_FALSE(fs::exists(dir / "x.sqlite"));
    EXPECT_FALSE(fs::exists(dir / "x.rle"));
}

// A folder the tool may not write to: as root, the tool runs as nobody.
TEST_F(CensusCommands, AnUnwritableCensusIsRefused) {
    const fs::path locked = dir / "locked";
    fs::create_directory(locked);
    // Others may enter and read the test's folder but not write there, so that the tool can reach
    // its input when run as nobody.
    fs::permissions(dir, fs::perms::owner_all | fs::perms::others_read | fs::perms::others_exec);
    // Write permission is missing for the owner and for others alike, which covers an ordinary
    // user as well as nobody.
    fs::permissions(locked,
                    fs::perms::owner_read | fs::perms::owner_exec | fs::perms::others_read | fs::perms::others_exec);
    // Made before any change of user, as the merge needs an input that it can read.
    ASSERT_EQ(Run({"census", "--rules", "5", "--soups", "0..1", "-o", "in.sqlite"}).status, 0);
    std::string prefix;
    // Root is not held back by permission bits and would write into the folder anyway, so the tool
    // is started under user and group 65534.
    if (::geteuid() == 0) {
        ASSERT_EQ(std::system("command -v setpriv >/dev/null 2>&1"), 0) << "setpriv is needed to see a refusal as root";
        prefix = "setpriv --reuid=65534 --regid=65534 --clear-groups ";
    }
    for (const std::string& command :
         {std::string("census --rules 5 --soups 0..1 -o ") + (locked / "a.sqlite").string(),
          "merge " + (dir / "in.sqlite").string() + " -o " + (locked / "m.sqlite").string()}) {
        // Goes through a shell for the sake of the prefix and the redirection. The shell keeps the
        // test's own rights, so it can create the error file in a folder where nobody could not.
        const std::string line = prefix + ZOLTEMIA_CLI_PATH " " + command + " 2>" + (dir / "err").string();
        const int status = std::system(line.c_str());
        // Must be a normal exit with status 1; death by a signal does not count as a refusal.
        EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 1) << line;
        EXPECT_NE(ReadText(dir / "err").find(".sqlite: cannot open: "), std::string::npos) << ReadText(dir / "err");
    }
    // Not even an empty database or a temporary file may have been started.
    EXPECT_TRUE(fs::is_empty(locked));
    fs::permissions(locked, fs::perms::owner_all);
}

} // namespace
