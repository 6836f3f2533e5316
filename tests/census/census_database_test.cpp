// SPDX-License-Identifier: GPL-3.0-or-later
// The census database through the library: a census stopped by its own stop
// flag and resumed ends as an uninterrupted one, and a merge recomputes what
// the census wrote, objects included, also from a census without them.
#include <gtest/gtest.h>

#include <sqlite3.h>

#include <array>
#include <atomic>
#include <barrier>
#include <filesystem>
#include <functional>
#include <string>
#include <thread>
#include <vector>

#include "census/census_database.h"
#include "census/census_writer.h"
#include "census_rows.h"
#include "temp_folder.h"

namespace {

namespace fs = std::filesystem;

// Checks that a census database depends on its soups and not on how they got there: stopped and
// resumed, grown one by one or merged, its rows must equal those of one whole run. Census is the
// way in for most tests; it asks the database which soups it has and runs the rest. Databases are
// closed by their scopes before their files are compared or edited through SQLite. The refusals
// are exceptions of type TCensusError, checked by their code and fields.
class CensusDatabase : public ::testing::Test {
protected:
    void SetUp() override { ASSERT_FALSE(dir.empty()); }
    std::string Path(const char* name) const { return (dir / name).string(); }

    TempFolder folder{"zoltemia-census-db", TempFolder::Kept::OnFailure};
    fs::path dir = folder.Path();
};

// Both ends are included; a last below first gives no rules.
std::vector<std::int32_t> Rules(std::int32_t first, std::int32_t last) {
    std::vector<std::int32_t> rules;
    for (std::int32_t rule = first; rule <= last; ++rule) rules.push_back(rule);
    return rules;
}

// Serves a new census and a resumed one alike. The units are complete before the run starts, so
// soups written during the run do not change what is left to do.
void Census(TCensusDatabase& database, const std::vector<std::int32_t>& rules, const std::string& root,
            std::int64_t first, std::int64_t last, std::size_t unit, const std::atomic<bool>& stop,
            const std::function<void(std::int64_t)>& progress = {}) {
    const auto units = CensusUnits(rules, root, first, last, unit,
                                   [&](std::int32_t rule) { return database.StoredSoups(rule, root, first, last); });
    RunCensusInto(database, units, stop, progress, 2);
}

TEST_F(CensusDatabase, AStoppedCensusResumedEndsAsAWholeOne) {
    const std::atomic<bool> never{false};
    for (const TTopology topology : {TTopology::Wall, TTopology::Torus}) {
        SCOPED_TRACE(TopologyName(topology));
        // The topology follows the extension, giving names such as whole.sqlitewall, so the files
        // of both rounds stay apart for the comparison after the loop.
        const std::string whole = Path("whole.sqlite") + TopologyName(topology);
        const std::string cut = Path("cut.sqlite") + TopologyName(topology);
        {
            TCensusDatabase census(whole, 300, "test", topology);
            // 120 rules with 6 soups each, 720 in all, in units of 3: two units a rule, so a stop
            // can fall in the middle of a rule.
            Census(census, Rules(18400, 18519), "r", 0, 5, 3, never);
        }
        {
            // Stopped after a few units, pieces of rules among them.
            std::atomic<bool> stop{false};
            TCensusDatabase census(cut, 300, "test", topology);
            // The stop is asked for once 30 soups are reported. Units already begun may still be
            // written, so the count is checked as a range.
            Census(census, Rules(18400, 18519), "r", 0, 5, 3, stop, [&](std::int64_t soups) { stop = soups >= 30; });
            EXPECT_LT(census.SoupCount(), 720);
            EXPECT_GE(census.SoupCount(), 30);
        }
        {
            TCensusDatabase census(cut, 300, "test", topology);
            // The same call as for the whole census: the soups already stored are left out of the
            // units.
            Census(census, Rules(18400, 18519), "r", 0, 5, 3, never);
            EXPECT_EQ(census.SoupCount(), 720);
        }
        EXPECT_EQ(CensusRows(cut), CensusRows(whole));
        // Each soup of the cut census is in the whole one too, so the merge has to count it once.
        TCensusDatabase::Merge({cut, whole}, Path("merged.sqlite"), "test");
        EXPECT_EQ(CensusRows(Path("merged.sqlite")), CensusRows(whole));
        // The merge is given no topology, so it has to take it from its sources.
        EXPECT_EQ(TCensusDatabase(Path("merged.sqlite")).Topology(), topology);
    }
    // The torus changes the fates: the two censuses are not one.
    EXPECT_NE(CensusRows(Path("whole.sqlitewall")), CensusRows(Path("whole.sqlitetorus")));
}

TEST_F(CensusDatabase, ARuleGrownSoupBySoupEndsAsOneRunAtOnce) {
    // Later soups first: the rule's thumbnail moves to the smallest soup.
    const std::atomic<bool> never{false};
    {
        TCensusDatabase whole(Path("whole.sqlite"), 500, "test", TTopology::Wall);
        Census(whole, {18467, 6000}, "a", 0, 9, 10, never);
    }
    {
        TCensusDatabase grown(Path("grown.sqlite"), 500, "test", TTopology::Wall);
        // Ten runs of one soup for each rule, so the rule's summary has to be brought up to date
        // again and again.
        for (std::int64_t soup = 9; soup >= 0; --soup) Census(grown, {18467, 6000}, "a", soup, soup, 1, never);
    }
    EXPECT_EQ(CensusRows(Path("grown.sqlite")), CensusRows(Path("whole.sqlite")));
    TCensusDatabase::Merge({Path("grown.sqlite")}, Path("merged.sqlite"), "test");
    EXPECT_EQ(CensusRows(Path("merged.sqlite")), CensusRows(Path("whole.sqlite")));
}

// A census from before objects were counted is not added to, but merged: its
// soups are run again for their objects, and the merge ends as a census of
// today, alone or beside a census with objects.
TEST_F(CensusDatabase, ACensusWithoutObjectsIsMergedForThemNotAddedTo) {
    const std::atomic<bool> never{false};
    {
        TCensusDatabase whole(Path("whole.sqlite"), 400, "test", TTopology::Wall);
        Census(whole, Rules(18460, 18470), "r", 0, 5, 6, never);
        TCensusDatabase old(Path("old.sqlite"), 400, "test", TTopology::Wall);
        // Soups 0 to 3 of the old census and those of the part below make up the whole one. They
        // overlap in soups 2 and 3 of rules 18465 to 18470 and nowhere else.
        Census(old, Rules(18460, 18470), "r", 0, 3, 6, never);
        TCensusDatabase part(Path("part.sqlite"), 400, "test", TTopology::Wall);
        Census(part, Rules(18465, 18470), "r", 2, 5, 6, never);
        Census(part, Rules(18460, 18464), "r", 4, 5, 6, never);
    }
    ForgetObjects(Path("old.sqlite"));
    try {
        // The constructor with a cap and a topology opens a census for adding, which is refused.
        // The one with a path alone, used below, still opens the file.
        TCensusDatabase resumed(Path("old.sqlite"), 400, "test", TTopology::Wall);
        FAIL() << "a census without objects added to";
    } catch (const TCensusError& error) {
        EXPECT_EQ(error.code, TCensusErrorCode::NoObjects);
    }
    EXPECT_FALSE(TCensusDatabase(Path("old.sqlite")).HasObjects());
    EXPECT_TRUE(TCensusDatabase(Path("whole.sqlite")).HasObjects());

    TCensusDatabase::Merge({Path("old.sqlite"), Path("part.sqlite")}, Path("merged.sqlite"), "test", 2);
    EXPECT_EQ(CensusRows(Path("merged.sqlite")), CensusRows(Path("whole.sqlite")));
    // The old census alone gains its objects as a census of its soups has them.
    TCensusDatabase::Merge({Path("old.sqlite")}, Path("upgraded.sqlite"), "test", 1);
    {
        // The upgraded census can be added to again, and this run brings in soups 4 and 5.
        TCensusDatabase upgraded(Path("upgraded.sqlite"), 400, "test", TTopology::Wall);
        Census(upgraded, Rules(18460, 18470), "r", 0, 5, 6, never);
    }
    EXPECT_EQ(CensusRows(Path("upgraded.sqlite")), CensusRows(Path("whole.sqlite")));

    // A fate the run again does not find is named, and nothing is written.
    {
        sqlite3* db = nullptr;
        ASSERT_EQ(sqlite3_open(Path("old.sqlite").c_str(), &db), SQLITE_OK);
        // One cell too many in a stored fate. Without objects in the file the soup is run again,
        // which brings the difference to light.
        sqlite3_exec(db, "UPDATE soups SET population = population + 1 WHERE rule = 18467 AND soup = 2", nullptr,
                     nullptr, nullptr);
        sqlite3_close(db);
    }
    try {
        TCensusDatabase::Merge({Path("old.sqlite")}, Path("bad.sqlite"), "test", 2);
        FAIL() << "a wrong fate merged";
    } catch (const TCensusError& error) {
        EXPECT_EQ(error.code, TCensusErrorCode::Disagree);
        EXPECT_EQ(error.path, Path("old.sqlite"));
        EXPECT_EQ(error.detail, "run again");
        EXPECT_EQ(error.rule, 18467);
        EXPECT_EQ(error.soup, 2);
    }
    // A merge that fails must leave no output file behind.
    EXPECT_FALSE(fs::exists(Path("bad.sqlite")));
}

// A soup met twice must agree in its objects too, not only in its fate.
TEST_F(CensusDatabase, AMergeRefusesASoupWhoseObjectsDisagree) {
    const std::atomic<bool> never{false};
    {
        TCensusDatabase a(Path("a.sqlite"), 400, "test", TTopology::Wall);
        Census(a, {18467}, "r", 0, 3, 4, never);
        TCensusDatabase b(Path("b.sqlite"), 400, "test", TTopology::Wall);
        Census(b, {18467}, "r", 0, 3, 4, never);
    }
    // With equal contents the same two files merge, so the refusal below comes from the one edited
    // count.
    TCensusDatabase::Merge({Path("a.sqlite"), Path("b.sqlite")}, Path("same.sqlite"), "test");
    EXPECT_EQ(CensusRows(Path("same.sqlite")), CensusRows(Path("a.sqlite")));
    {
        sqlite3* db = nullptr;
        ASSERT_EQ(sqlite3_open(Path("b.sqlite").c_str(), &db), SQLITE_OK);
        // The subquery picks a single row of the highest soup that has objects. The file holds one
        // rule, so these four columns identify the row, and the check of the changes confirms it.
        sqlite3_exec(db,
                     "UPDATE soup_objects SET count = count + 1 WHERE (root, soup, name, held_by_wall) = (SELECT root, "
                     "soup, name, held_by_wall FROM soup_objects ORDER BY soup DESC LIMIT 1)",
                     nullptr, nullptr, nullptr);
        ASSERT_EQ(sqlite3_changes(db), 1);
        sqlite3_close(db);
    }
    try {
        TCensusDatabase::Merge({Path("a.sqlite"), Path("b.sqlite")}, Path("bad.sqlite"), "test");
        FAIL() << "objects that disagree merged";
    } catch (const TCensusError& error) {
        EXPECT_EQ(error.code, TCensusErrorCode::Disagree);
        EXPECT_EQ(error.path, Path("b.sqlite"));
        // Rows gives its result as text, each value followed by a bar and each row by a line
        // break, so the soup's number is put into that form.
        EXPECT_EQ(std::to_string(error.soup) + "|\n", Rows(Path("b.sqlite"), "SELECT max(soup) FROM soup_objects"));
    }
}

TEST_F(CensusDatabase, RefusesAnotherCapAndWhatIsNoCensus) {
    { TCensusDatabase census(Path("c.sqlite"), 300, "test", TTopology::Wall); }
    try {
        // The cap belongs to the census: a soup still without a fate at 300 might have one at 301,
        // so the two kinds of record cannot be mixed.
        TCensusDatabase again(Path("c.sqlite"), 301, "test", TTopology::Wall);
        FAIL() << "another cap accepted";
    } catch (const TCensusError& error) {
        EXPECT_EQ(error.code, TCensusErrorCode::OtherMaxGens);
        EXPECT_EQ(error.storedMaxGens, 300);
        EXPECT_EQ(error.maxGens, 301);
    }
    // One topology a census, which a merge does not mix either.
    { TCensusDatabase torus(Path("t.sqlite"), 300, "test", TTopology::Torus); }
    // Both directions of adding, and a merge of the two files.
    const std::vector<std::function<void()>> mixes = {
        [&] { TCensusDatabase again(Path("c.sqlite"), 300, "test", TTopology::Torus); },
        [&] { TCensusDatabase again(Path("t.sqlite"), 300, "test", TTopology::Wall); },
        [&] {
            TCensusDatabase::Merge({Path("c.sqlite"), Path("t.sqlite")}, Path("m.sqlite"), "test");
        },
    };
    for (const auto& mix : mixes) {
        try {
            mix();
            FAIL() << "another topology accepted";
        } catch (const TCensusError& error) {
            EXPECT_EQ(error.code, TCensusErrorCode::OtherTopology);
            EXPECT_NE(error.storedTopology, error.topology);
        }
    }
    // The refused merge came before any output file was left.
    EXPECT_FALSE(fs::exists(Path("m.sqlite")));
    {
        sqlite3* db = nullptr;
        ASSERT_EQ(sqlite3_open(Path("other.sqlite").c_str(), &db), SQLITE_OK);
        sqlite3_exec(db, "CREATE TABLE t(x)", nullptr, nullptr, nullptr);
        sqlite3_close(db);
    }
    for (const char* name : {"other.sqlite"}) {
        try {
            TCensusDatabase other(Path(name), 300, "test", TTopology::Wall);
            FAIL() << "not a census, accepted";
        } catch (const TCensusError& error) {
            EXPECT_EQ(error.code, TCensusErrorCode::NotACensus);
        }
    }
}

// Two censuses started at once into the same new file: whichever comes
// second finds the schema the first made, and neither fails. The race is
// narrow, so it is run many times.
TEST_F(CensusDatabase, TwoCreatorsOfOneNewFileBothSucceed) {
    constexpr int kTries = 100;
    for (int attempt = 0; attempt < kTries; ++attempt) {
        // A new name for each attempt, since the race exists only while the file has no schema
        // yet.
        const std::string path = Path(("new-" + std::to_string(attempt) + ".sqlite").c_str());
        // Holds both threads until the other is there, so that they reach the constructor as close
        // together as possible.
        std::barrier start(2);
        std::array<std::string, 2> errors;
        const auto create = [&](std::string& error) {
            start.arrive_and_wait();
            // An exception that left the second thread would end the whole program, so it is
            // caught and kept as text. Each thread has its own string to write to.
            try {
                TCensusDatabase census(path, 300, "test", TTopology::Wall);
            } catch (const TCensusError& failure) {
                error = failure.what();
            }
        };
        // std::thread copies its arguments; std::ref makes it write to the array's element.
        std::thread other(create, std::ref(errors[1]));
        create(errors[0]);
        // The join has to come before the errors are read and before an assertion can return, as
        // destroying a thread not yet joined ends the program.
        other.join();
        ASSERT_EQ(errors[0] + errors[1], "") << "attempt " << attempt;
        // Opened once more by path alone, which shows that the file the two left behind is a
        // complete census.
        EXPECT_EQ(TCensusDatabase(path).MaxGens(), 300);
    }
}

} // namespace
