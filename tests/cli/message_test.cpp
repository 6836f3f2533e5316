// SPDX-License-Identifier: GPL-3.0-or-later
// What the tool says where a user may go wrong: every message carries the
// tool's name, a picture asked of a board command points to render, and a
// pattern that cannot go where it asks is centred with a warning.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "temp_folder.h"
#include "tool_runner.h"

namespace {

namespace fs = std::filesystem;

// Starts the command-line tool with faulty or awkward arguments and checks its exit status and
// what it writes to standard error. Each test gets a fresh temporary folder holding a small glider
// file, so a command fails for the reason under test and not for want of input. The tests walk
// through tables of cases: status 2 goes with a refused command line, while a misplaced pattern
// earns only a warning and status 0.
class CliMessages : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_FALSE(dir.empty());
        WriteText(dir / "glider.rle", "x = 3, y = 3\nbo$2bo$3o!\n");
    }
    TempFolder folder{"zoltemia-messages", TempFolder::Kept::OnFailure};
    fs::path dir = folder.Path();
};

TEST_F(CliMessages, UsageErrorsOfTheParserStartWithTheToolsName) {
    // In order: no command, an unknown command, a run without -n, a count that is no number, a
    // command without its file, and an unknown option.
    const std::vector<std::vector<std::string>> cases = {
        {},
        {"frobnicate"},
        {"run", "glider.rle", "-o", "x.rle"},
        {"run", "glider.rle", "-n", "many"},
        {"info"},
        {"convert", "glider.rle", "x.rle", "--colour"},
    };
    for (const auto& arguments : cases) {
        const TToolRun run = RunTool(arguments, dir);
        EXPECT_EQ(run.status, 2);
        // rfind with position 0 matches at the very start only, so a message that names the tool
        // further on does not pass.
        EXPECT_EQ(run.err.rfind("zoltemia-cli: ", 0), 0U) << run.err;
        EXPECT_NE(run.err.find("Run with --help for more information."), std::string::npos) << run.err;
    }
}

TEST_F(CliMessages, APictureAskedOfABoardCommandPointsToRender) {
    struct Case {
        std::vector<std::string> arguments;
        std::string err;
    };
    // The upper-case ending must be recognised as a picture too. In the last case the output is
    // standard output and has no name, so the message quotes the --to option instead.
    const Case cases[] = {
        {{"convert", "glider.rle", "out.png"}, "out.png: cannot tell the format from the name"},
        {{"convert", "glider.rle", "out.GIF"}, "out.GIF: cannot tell the format from the name"},
        {{"run", "glider.rle", "-n", "1", "-o", "out.png"}, "out.png: cannot tell the format from the name"},
        {{"convert", "glider.rle", "-", "--to", "png"}, "--to png: the format must be one of lfd, rle or cells"},
    };
    for (const Case& c : cases) {
        const TToolRun run = RunTool(c.arguments, dir);
        EXPECT_EQ(run.status, 2);
        EXPECT_NE(run.err.find(c.err), std::string::npos) << run.err;
        EXPECT_NE(run.err.find("pictures are painted by render: zoltemia-cli render IN -o OUT.png"), std::string::npos)
            << run.err;
    }
    // Neither a board name nor a picture: no word of render.
    const TToolRun other = RunTool({"convert", "glider.rle", "out.txt"}, dir);
    EXPECT_EQ(other.status, 2);
    EXPECT_EQ(other.err.find("render"), std::string::npos) << other.err;
}

TEST_F(CliMessages, APlaceOffTheBoardIsWarnedAboutAndThePatternCentred) {
    struct Case {
        const char* text;
        bool warned;
        const char* box;
    };
    // The board is 96 cells wide and high. A 3-wide pattern at 94 would end at 97 and is refused,
    // while at 93 it ends at 96 and just fits. Centred, it starts at (96 - 3) / 2 = 46; without a
    // Pos line that is the normal place and earns no warning.
    const Case cases[] = {
        {"#CXRLE Pos=94,0\nx = 3, y = 3\nbo$2bo$3o!\n", true, "3 x 3 at (46, 46)"},
        {"#CXRLE Pos=0,-3\nx = 3, y = 3\nbo$2bo$3o!\n", true, "3 x 3 at (46, 46)"},
        {"#CXRLE Pos=93,93\nx = 3, y = 3\nbo$2bo$3o!\n", false, "3 x 3 at (93, 93)"},
        {"x = 3, y = 3\nbo$2bo$3o!\n", false, "3 x 3 at (46, 46)"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        WriteText(dir / "placed.rle", c.text);
        const TToolRun run = RunTool({"info", "placed.rle"}, dir);
        EXPECT_EQ(run.status, 0);
        EXPECT_NE(run.out.find(std::string("pattern box: ") + c.box), std::string::npos) << run.out;
        const std::string warning = "zoltemia-cli: warning: placed.rle: the pattern's place (#CXRLE Pos) does not fit "
                                    "on the board; it is centred instead\n";
        // Compared whole, so the warning must be all that is written, and an accepted place must
        // leave standard error empty.
        EXPECT_EQ(run.err, c.warned ? warning : "");
    }
    // From standard input, and on every command that reads.
    const TToolRun piped = RunTool({"convert", "-", "out.lfd", "--from", "rle"}, dir, "#CXRLE Pos=99,0\no!\n");
    EXPECT_EQ(piped.status, 0);
    EXPECT_NE(piped.err.find("warning: standard input: the pattern's place"), std::string::npos) << piped.err;
}

} // namespace
