// SPDX-License-Identifier: GPL-3.0-or-later
// identify of the real zoltemia-cli: the fate, then the objects kind by kind.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "board_files.h"
#include "board_patterns.h"
#include "engine/board_state.h"
#include "temp_folder.h"
#include "tool_runner.h"

namespace {

// Runs the built command-line tool on boards laid out by hand and compares its output with literal
// text, so a change of wording, order, spacing or JSON keys makes a test fail. Before each test
// SetUp writes two board files into a temporary folder: one whose patterns settle into a cycle,
// and a glider gun whose pattern keeps growing. Run starts the tool inside that folder, which is
// why the tests name files without a path and expect bare names back.
class IdentifyCommand : public ::testing::Test {
protected:
    void SetUp() override {
        // A fatal failure here keeps gtest from running the test body; with an empty dir the files
        // below would land in the working directory.
        ASSERT_FALSE(dir.empty());
        // Two beehives, a block, a blinker and, against the left wall, a
        // pattern that settles into blocks and two half pulsars held by the wall.
        auto board = BoardWithRules(kDefaultRules);
        PlacePlaintext(*board, ".OO.\nO..O\n.OO.", 60, 10);
        PlacePlaintext(*board, ".OO.\nO..O\n.OO.", 70, 70);
        PlacePlaintext(*board, kBlock, 40, 40);
        PlacePlaintext(*board, kBlinker, 80, 30);
        PlacePlaintext(*board, "..OOO\n\nO....O\nO....O\nO....O\n..OOO\n\n..OOO\nO....O\nO....O\nO....O\n\n..OOO", 0,
                       20);
        WriteBoardFile(dir / "mixed.lfd", *board);
        auto gun = BoardWithRules(kDefaultRules);
        PlacePlaintext(*gun, kGosperGun, 1, 1);
        WriteBoardFile(dir / "gun.lfd", *gun);
    }

    TToolRun Run(const std::vector<std::string>& arguments) { return RunTool(arguments, dir); }

    TempFolder folder{"zoltemia-identify", TempFolder::Kept::OnFailure};
    // Initialised from folder, so it must stay declared after it: members are built in declaration
    // order.
    std::filesystem::path dir = folder.Path();
};

TEST_F(IdentifyCommand, KindsInTextAndJson) {
    const TToolRun text = Run({"identify", "mixed.lfd"});
    ASSERT_EQ(text.status, 0) << text.err;
    // The counts add up to the total, 3 + 2 + 2 + 1 = 8; one block was placed and two come from
    // the settling pattern. The board's period is the least common multiple of the kinds' periods
    // 1, 3, 1 and 2, thus 6. The blinker placed at (80, 30) is listed at (80, 29) with 3 x 3, the
    // box that covers both its phases.
    EXPECT_EQ(text.out, "mixed.lfd: oscillates, T 41, P 6, 8 objects\n"
                        "  xs4_33 x3, period 1, population 4, first at (16, 22) 2 x 2\n"
                        "  xp3_co9naszgoldloz104721 x2, period 3, population 24-36, first at (0, 11) 7 x 15, held by "
                        "the wall\n"
                        "  xs6_696 x2, period 1, population 6, first at (60, 10) 4 x 3\n"
                        "  xp2_7 x1, period 2, population 3, first at (80, 29) 3 x 3\n");
    const TToolRun json = Run({"identify", "mixed.lfd", "--json"});
    ASSERT_EQ(json.status, 0) << json.err;
    EXPECT_EQ(json.out,
              "{\"file\":\"mixed.lfd\",\"fate\":\"oscillates\",\"transient\":41,\"period\":6,\"objects\":8,\"kinds\":["
              "{\"name\":\"xs4_33\",\"count\":3,\"period\":1,\"min_population\":4,\"max_population\":4,"
              "\"held_by_wall\":false,\"first\":{\"left\":16,\"top\":22,\"width\":2,\"height\":2}},"
              "{\"name\":\"xp3_co9naszgoldloz104721\",\"count\":2,\"period\":3,\"min_population\":24,"
              "\"max_population\":36,\"held_by_wall\":true,\"first\":{\"left\":0,\"top\":11,\"width\":7,"
              "\"height\":15}},"
              "{\"name\":\"xs6_696\",\"count\":2,\"period\":1,\"min_population\":6,\"max_population\":6,"
              "\"held_by_wall\":false,\"first\":{\"left\":60,\"top\":10,\"width\":4,\"height\":3}},"
              "{\"name\":\"xp2_7\",\"count\":1,\"period\":2,\"min_population\":3,\"max_population\":3,"
              "\"held_by_wall\":false,\"first\":{\"left\":80,\"top\":29,\"width\":3,\"height\":3}}],"
              "\"generations\":69}\n");
}

TEST_F(IdentifyCommand, NoCycleAndErrorsAsAnalyse) {
    // The missing file stands between two good ones: status 1 reports it, yet the gun named after
    // it must still be answered, hence the same line twice.
    const TToolRun none = Run({"identify", "gun.lfd", "missing.lfd", "gun.lfd", "--max-gens", "40"});
    EXPECT_EQ(none.status, 1);
    const std::string line = "gun.lfd: no repeat within 40 generations, so no objects\n";
    EXPECT_EQ(none.out, line + line);
    EXPECT_NE(none.err.find("missing.lfd"), std::string::npos) << none.err;
    const TToolRun json = Run({"identify", "gun.lfd", "--max-gens", "40", "--json"});
    EXPECT_EQ(json.out, "{\"file\":\"gun.lfd\",\"fate\":\"none\",\"transient\":null,\"period\":null,"
                        "\"objects\":null,\"kinds\":[],\"generations\":40}\n");
    // The first entry spells out its type because the list takes its element type from it; the
    // others can then be bare braces.
    for (const std::vector<std::string>& usage : {std::vector<std::string>{"identify", "gun.lfd", "--max-gens", "-1"},
                                                  {"identify", "gun.lfd", "--rule", "B36/S23"},
                                                  {"identify"}}) {
        const TToolRun run = Run(usage);
        EXPECT_EQ(run.status, 2) << usage.back() << ": " << run.err;
        EXPECT_EQ(run.out, "") << usage.back();
    }
}

} // namespace
