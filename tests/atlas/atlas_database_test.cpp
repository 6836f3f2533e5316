// SPDX-License-Identifier: GPL-3.0-or-later
// Atlas databases read back: every column of the rules rows, and coded errors
// for files that are not atlases this program reads.
#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <cstdlib>
#include <fstream>

#include "atlas/atlas_database.h"
#include "census/census_database.h"
#include "census/census_writer.h"
#include "atlas_files.h"
#include "temp_folder.h"

namespace {

namespace fs = std::filesystem;

// Checks what ReadAtlas makes of a SQLite file in a temporary folder, a value on success or a
// coded error on failure. The files come from rows written by hand or from a real census, whose
// database object is closed by its scope before the file is read. The refused files each start
// from one good row and change one thing, so the code, rule and detail of the error can be tied to
// that change. The fixture owns the folder, and each test gets its own.
class AtlasDatabase : public ::testing::Test {
protected:
    // A fatal failure here keeps the test body from running. With an empty dir, dir / "a.sqlite"
    // would be a path relative to the working directory.
    void SetUp() override { ASSERT_FALSE(dir.empty()); }

    // Must stay above dir: members are initialised in the order they are declared, and dir is read
    // from folder.
    TempFolder folder{"zoltemia-atlas"};
    fs::path dir = folder.Path();
};

TEST_F(AtlasDatabase, ReadsEveryColumnOfEveryRow) {
    // The four counts are dies, still, oscillates and none, and their sum, 1 + 2 + 4 + 1 = 8, is
    // what the soups column has to hold.
    TAtlasRow life = RowOf(18467, {1, 2, 4, 1});
    // JSON keys are strings, read back as integers. The counts add up to the four oscillating
    // soups: 3 of period 2 and 1 of period 15.
    life.periods = R"({"2": 3, "15": 1})";
    // A list may be shorter than its fate's count: four soups oscillate, two are named. The still
    // list mixes two roots, so the root has to be read for each soup and not once for the row.
    life.samples = R"({"dies":[["r",5]],"still":[["r",1],["s",0]],"oscillates":[["r",0],["r",2]],"none":[["r",9]]})";
    life.medianTransient = 37;
    life.meanPopulation = 45.5;
    // One cell off the diagonal: swapped axes or a reversed bit order would put it elsewhere.
    life.thumbnail = Thumbnail([](int x, int y) { return x == 3 && y == 90; });
    life.bs = "B3/S23";
    const TAtlasRow empty = RowOf(0, {8, 0, 0, 0});
    WriteAtlasFile(dir / "a.sqlite", {life, empty}, "1", 777);

    const auto atlas = ReadAtlas(dir / "a.sqlite");
    ASSERT_TRUE(atlas) << atlas.error().detail;
    EXPECT_EQ(atlas->maxGenerations, 777);
    // From before objects were counted: read, without them.
    EXPECT_FALSE(atlas->hasObjects);
    // An atlas without object counts answers with an empty list, not with an error.
    EXPECT_TRUE(RulesProducing(*atlas, "xs4_33").empty());
    EXPECT_EQ(atlas->parameters.at("program_version"), "test");
    EXPECT_EQ(atlas->RuleCount(), 2);
    // Rule 1 is a valid number without a row. The next two lie just outside 0 to 19682, and must
    // give null as well instead of an index out of bounds.
    EXPECT_EQ(atlas->Rule(1), nullptr);
    EXPECT_EQ(atlas->Rule(-1), nullptr);
    EXPECT_EQ(atlas->Rule(kRuleNumbers), nullptr);

    const TAtlasRule* rule = atlas->Rule(18467);
    ASSERT_NE(rule, nullptr);
    EXPECT_EQ(rule->rules, kDefaultRules);
    EXPECT_EQ(rule->bs, "B3/S23");
    EXPECT_EQ(rule->soups, 8);
    EXPECT_EQ(rule->fates, (std::array<std::int64_t, 4>{1, 2, 4, 1}));
    EXPECT_EQ(rule->periods, (std::map<std::int64_t, std::int64_t>{{2, 3}, {15, 1}}));
    EXPECT_EQ(rule->medianTransient, 37);
    EXPECT_DOUBLE_EQ(rule->meanPopulation, 45.5);
    EXPECT_EQ(rule->samples[1], (std::vector<TSoupName>{{"r", 1}, {"s", 0}}));
    EXPECT_EQ(rule->samples[2], (std::vector<TSoupName>{{"r", 0}, {"r", 2}}));
    EXPECT_EQ(rule->samples[3], (std::vector<TSoupName>{{"r", 9}}));
    EXPECT_EQ(rule->thumbnailSoup, (TSoupName{"r", 0}));
    for (int y = 0; y < 96; ++y)
        for (int x = 0; x < 96; ++x)
            ASSERT_EQ(ThumbnailCell(rule->thumbnail, x, y), x == 3 && y == 90) << x << "," << y;
    // Oscillates has the largest count, 4 of 8.
    EXPECT_EQ(rule->CommonFate(), TAtlasFate::Oscillates);
    EXPECT_EQ(rule->FirstSample(TAtlasFate::Still), (TSoupName{"r", 1}));
    EXPECT_TRUE(rule->objects.empty());

    const TAtlasRule* dead = atlas->Rule(0);
    ASSERT_NE(dead, nullptr);
    // No transient is told apart from a transient of 0.
    EXPECT_FALSE(dead->medianTransient);
    EXPECT_TRUE(dead->periods.empty());
    EXPECT_EQ(dead->CommonFate(), TAtlasFate::Dies);
    EXPECT_FALSE(dead->FirstSample(TAtlasFate::Dies));
}

// A census as the program writes it: each rule's objects are the sum of its
// soups', most common first, and the rules producing an object are those
// with a soup that ends with one.
TEST_F(AtlasDatabase, ReadsTheObjectCountsOfACensus) {
    // Life; B3/S238 (still lifes and more); B5/S (everything dies);
    // B01/S (birth on 0 and 1: the board flashes).
    const std::vector<std::int32_t> rules = {18467, 18465, 19601, 1530};
    // For each rule, an object's name and whether a wall holds it lead to two sums: how many were
    // counted, and in how many soups.
    std::map<std::int32_t, std::map<std::pair<std::string, bool>, std::pair<std::int64_t, std::int64_t>>> expected;
    {
        TCensusDatabase census((dir / "c.sqlite").string(), 600, "test", TTopology::Wall);
        const std::atomic<bool> never{false};
        // Soups 0 to 11, both ends included, in units of 12, so each rule is one unit. The empty
        // function means that no soup is skipped as already stored.
        RunCensusInto(census, CensusUnits(rules, "r", 0, 11, 12, {}), never, {}, 2);
        for (const std::int32_t rule : rules) {
            for (const TSoupRecord& soup : census.Soups(rule)) {
                for (const TSoupObjectCount& object : soup.fate.objects) {
                    // A key met first starts at zero for both sums. A soup that ends with three of
                    // an object adds 3 to count but 1 to soups.
                    auto& [count, soups] = expected[rule][{object.name, object.heldByWall}];
                    count += object.count;
                    ++soups;
                }
            }
        }
    }
    const auto atlas = ReadAtlas(dir / "c.sqlite");
    ASSERT_TRUE(atlas) << atlas.error().detail;
    EXPECT_TRUE(atlas->hasObjects);
    EXPECT_EQ(atlas->topology, TTopology::Wall);
    // A torus census says so, and counts no objects: they are told apart at the walls only.
    {
        TCensusDatabase torus((dir / "t.sqlite").string(), 600, "test", TTopology::Torus);
        const std::atomic<bool> never{false};
        RunCensusInto(torus, CensusUnits({18467}, "r", 0, 3, 4, {}), never, {}, 2);
    }
    const auto torus = ReadAtlas(dir / "t.sqlite");
    ASSERT_TRUE(torus) << torus.error().detail;
    EXPECT_EQ(torus->topology, TTopology::Torus);
    EXPECT_TRUE(MostCommonObjects(*torus->Rule(18467)).empty());
    for (const std::int32_t number : rules) {
        SCOPED_TRACE(number);
        const TAtlasRule& rule = *atlas->Rule(number);
        std::map<std::pair<std::string, bool>, std::pair<std::int64_t, std::int64_t>> read;
        // Going through a map leaves the order out of this comparison; the order is checked
        // further down.
        for (const TAtlasObject& object : rule.objects)
            read[{object.name, object.heldByWall}] = {object.count, object.soups};
        // For a rule without objects, operator[] makes an empty map here, which is what has to be
        // read.
        EXPECT_EQ(read, expected[number]);
        const std::vector<TAtlasObject> all = MostCommonObjects(rule);
        EXPECT_EQ(all, rule.objects);
        // Equal counts may follow each other. Starting at 1 lets lists of no or one object pass.
        for (std::size_t i = 1; i < all.size(); ++i) EXPECT_GE(all[i - 1].count, all[i].count) << all[i].name;
        const std::vector<TAtlasObject> five = MostCommonObjects(rule, 5);
        // A limit above the length returns the whole list, so the rule where everything dies gives
        // 0 and not 5.
        EXPECT_EQ(five.size(), std::min<std::size_t>(5, all.size()));
        EXPECT_TRUE(std::equal(five.begin(), five.end(), all.begin()));
    }
    const TAtlasRule& life = *atlas->Rule(18467);
    ASSERT_GE(life.objects.size(), 2U);
    EXPECT_EQ(life.objects.front().name, "xs4_33"); // the block, as in every census of Life
    EXPECT_TRUE(atlas->Rule(19601)->objects.empty());
    // The answer is in ascending order of rule number, although the census was given 18467 first.
    EXPECT_EQ(RulesProducing(*atlas, "xs4_33"), (std::vector<std::int32_t>{18465, 18467}));
    // The name is a prefix of the block's, so this holds only if names are matched whole.
    EXPECT_TRUE(RulesProducing(*atlas, "xs4_3").empty());
}

// Needs no file. Still and Oscillates tie at 3 and the earlier one wins; with all counts zero the
// same order gives Dies.
TEST(AtlasRule, CommonFateBreaksTiesTowardsTheEarlierFateAndSamplesFallBack) {
    TAtlasRule rule;
    rule.fates = {0, 3, 3, 1};
    EXPECT_EQ(rule.CommonFate(), TAtlasFate::Still);
    rule.fates = {0, 0, 0, 0};
    EXPECT_EQ(rule.CommonFate(), TAtlasFate::Dies);
    rule.samples[3] = {{"x", 4}};
    rule.samples[2] = {{"x", 7}};
    EXPECT_EQ(rule.FirstSample(TAtlasFate::None), (TSoupName{"x", 4}));
    // Dies and Still have no samples, so the answer comes from Oscillates, ahead of the sample
    // that None has.
    EXPECT_EQ(rule.FirstSample(TAtlasFate::Dies), (TSoupName{"x", 7}));
}

TEST_F(AtlasDatabase, RefusesWhatIsNoAtlasWithItsCode) {
    // One file to refuse: make puts it at the path it is given. A rule of -1 means that the error
    // names no row, and an empty detail that the text is not compared.
    struct Case {
        const char* name;
        std::function<void(const fs::path&)> make;
        TAtlasErrorCode code;
        std::int32_t rule;
        std::string detail;
    };
    const TAtlasRow good = RowOf(5, {1, 0, 0, 0});
    const Case cases[] = {
        {"missing", [](const fs::path&) {}, TAtlasErrorCode::Missing, -1, ""},
        {"text file", [](const fs::path& p) { std::ofstream(p) << "x = 1\n"; }, TAtlasErrorCode::NotAnAtlas, -1, ""},
        {"empty file", [](const fs::path& p) { std::ofstream{p}; }, TAtlasErrorCode::NotAnAtlas, -1, ""},
        {"other database", [](const fs::path& p) { ExecuteSql(p, "CREATE TABLE t(x);"); }, TAtlasErrorCode::NotAnAtlas,
         -1, ""},
        {"no rules table",
         [&](const fs::path& p) {
             WriteAtlasFile(p, {good});
             // The parameters stay intact, so the missing table alone has to give the file away.
             ExecuteSql(p, "DROP TABLE rules;");
         },
         TAtlasErrorCode::NotAnAtlas, -1, ""},
        {"no version",
         [&](const fs::path& p) {
             WriteAtlasFile(p, {good});
             ExecuteSql(p, "DELETE FROM parameters WHERE key = 'schema_version';");
         },
         TAtlasErrorCode::NotAnAtlas, -1, ""},
        {"version 3", [&](const fs::path& p) { WriteAtlasFile(p, {good}, "3"); }, TAtlasErrorCode::WrongVersion, -1,
         "3"},
        {"folder", [](const fs::path& p) { fs::create_directory(p); }, TAtlasErrorCode::Unreadable, -1, ""},
        {"short thumbnail",
         [&](const fs::path& p) {
             TAtlasRow row = good;
             // A thumbnail is 96 x 96 bits, 1152 bytes; this one is a byte short.
             row.thumbnail.resize(1151);
             WriteAtlasFile(p, {row});
         },
         TAtlasErrorCode::BadRow, 5, "thumbnail"},
        {"codes of another rule",
         [&](const fs::path& p) {
             TAtlasRow row = good;
             // Rule 5 in nine base-three digits is 000000012, so these codes contradict the row's
             // number.
             row.codes = "000000006";
             WriteAtlasFile(p, {row});
         },
         TAtlasErrorCode::BadRow, 5, "codes"},
        {"rule out of range",
         [&](const fs::path& p) {
             WriteAtlasFile(p, {good});
             // One past the last rule, 3^9 - 1 = 19682. The number cannot name a row, so the error
             // has rule -1 and carries the value in its detail.
             ExecuteSql(p, "UPDATE rules SET rule = 19683;");
         },
         TAtlasErrorCode::BadRow, -1, "rule 19683"},
        {"counts that miss a soup",
         [&](const fs::path& p) {
             WriteAtlasFile(p, {good});
             // The fates still add up to 1, so the row contradicts itself.
             ExecuteSql(p, "UPDATE rules SET soups = 2;");
         },
         TAtlasErrorCode::BadRow, 5, "soups"},
        {"broken periods",
         [&](const fs::path& p) {
             TAtlasRow row = good;
             row.periods = "{\"2\": ";
             // A good row of rule 4 stands beside the broken one, so the error has to pick out
             // rule 5.
             WriteAtlasFile(p, {RowOf(4, {1, 0, 0, 0}), row});
         },
         TAtlasErrorCode::BadRow, 5, "periods"},
        {"period zero",
         [&](const fs::path& p) {
             TAtlasRow row = good;
             // This text parses as JSON, unlike the one before it; its content is what is refused.
             row.periods = R"({"0": 1})";
             WriteAtlasFile(p, {row});
         },
         TAtlasErrorCode::BadRow, 5, "periods"},
        {"unknown fate in samples",
         [&](const fs::path& p) {
             TAtlasRow row = good;
             row.samples = R"({"explodes":[["r",1]]})";
             WriteAtlasFile(p, {row});
         },
         TAtlasErrorCode::BadRow, 5, "samples"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Each file is named after its case, so the cases share the folder without meeting each
        // other's files.
        const fs::path path = dir / c.name;
        c.make(path);
        const auto atlas = ReadAtlas(path);
        // Must be fatal: the lines below call error(), which needs a result that failed.
        ASSERT_FALSE(atlas);
        EXPECT_EQ(atlas.error().code, c.code) << atlas.error().detail;
        EXPECT_EQ(atlas.error().path, path);
        EXPECT_EQ(atlas.error().rule, c.rule);
        if (!c.detail.empty()) {
            EXPECT_EQ(atlas.error().detail, c.detail);
        }
    }
}

} // namespace
