// SPDX-License-Identifier: GPL-3.0-or-later
// The real zoltemia-cli, run as a user would: exit statuses and messages,
// conversions through files and pipes, runs checked against Golly, and the
// pictures checked against the window's own painter.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <limits>
#include <memory>
#include <string>
#include <vector>

#include <QImage>
#include <gif_lib.h>

#include "board_files.h"
#include "engine/board_state.h"
#include "engine/live_cells.h"
#include "storage/pattern_reader.h"
#include "temp_folder.h"
#include "tool_runner.h"
#include "view/board_picture.h"

namespace {

namespace fs = std::filesystem;
using namespace std::chrono_literals;

const std::string kGlider = "#N Glider\r\n#C The smallest spaceship\r\nx = 3, y = 3, rule = B3/S23\r\nbo$2bo$3o!\r\n";
const std::string kHighLife = "#N Replicator\nx = 5, y = 5, rule = B36/S23\n2b3o$bo2bo$o3bo$o2bo$3o!\n";

class Cli : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_FALSE(dir.empty());
        WriteText(dir / "glider.rle", kGlider);
        WriteText(dir / "highlife.rle", kHighLife);
    }

    TToolRun Run(const std::vector<std::string>& arguments, const std::string& input = {},
                 const std::vector<std::string>& environment = {}) {
        return RunTool(arguments, dir, input, environment);
    }

    void WriteBoard(const std::string& name, const TBoardState& board) { WriteBoardFile(dir / name, board); }
    std::unique_ptr<TBoardState> ReadBoard(const std::string& name) { return ReadBoardFile(dir / name); }

    std::vector<std::string> FolderNames() {
        std::vector<std::string> names;
        for (const auto& entry : fs::directory_iterator(dir)) names.push_back(entry.path().filename().string());
        std::sort(names.begin(), names.end());
        return names;
    }

    TempFolder folder{"zoltemia-cli", TempFolder::Kept::OnFailure};
    fs::path dir = folder.Path();
};

// A board with something in every field: a glider, a value of 2, an odd rule code.
std::unique_ptr<TBoardState> OddBoard() {
    auto board = std::make_unique<TBoardState>();
    for (const auto& [x, y] : {std::pair{11, 20}, {12, 21}, {10, 22}, {11, 22}, {12, 22}})
        board->cells[CellIndex(x, y)] = 1;
    board->cells[CellIndex(50, 50)] = 2;
    board->generation = 7;
    board->population = 99;
    board->rules = {2, 2, 1, 0, 7, 2, 2, 2, 2};
    board->prevCells[CellIndex(1, 1)] = 1;
    return board;
}

struct StatusCase {
    std::vector<std::string> arguments;
    int status;
    std::string err; // on success all of standard error, on failure a part of it
    std::string out; // a part of standard output
};

TEST_F(Cli, ExitStatusesAndMessages) {
    WriteText(dir / "short.lfd", "not a board");
    WriteText(dir / "big.rle", "x = 200, y = 3\no!");
    WriteText(dir / "far.rle", "3000000000o!");
    WriteText(dir / "endless.rle", std::string(30, '9') + "o!");
    const std::string version = std::string("zoltemia-cli ") + ZOLTEMIA_VERSION;
    const std::vector<StatusCase> cases = {
        {{"info", "glider.rle"}, 0, "", "population: 5"},
        {{"--version"}, 0, "", version},
        {{"render", "--version"}, 0, "", version},
        {{"info", "--version"}, 0, "", version},
        {{"convert", "--help"}, 0, "", "Usage: zoltemia-cli convert"},
        {{"run", "--help"}, 0, "", "--generations"},
        // Bad input or data: 1, naming the file, the line where it helps, and why.
        {{"run", "highlife.rle", "-n", "1", "-o", "x.rle"},
         1,
         "zoltemia-cli: highlife.rle: line 2: B36/S23: a cell is born on 6 but does not survive on 6; "
         "each count can only be birth, keep or death\n",
         ""},
        {{"info", "missing.rle"}, 1, "missing.rle: No such file or directory", ""},
        {{"convert", "short.lfd", "x.rle"}, 1, "short.lfd: not a board file: a board file is exactly 73772 bytes", ""},
        {{"convert", "big.rle", "x.lfd"},
         1,
         "big.rle: the pattern is 200 x 3 cells; the board holds at most 96 x 96",
         ""},
        {{"info", "far.rle"}, 1, "far.rle: the pattern is 3000000000 x 1 cells", ""},
        {{"info", "endless.rle"}, 1, "endless.rle: the pattern is 1000000000000000000 or more x 1 cells", ""},
        {{"convert", "-", "x.lfd", "--from", "rle"}, 1, "standard input: line 1, column 1: unexpected 'h'", ""},
        // Usage errors: 2.
        {{}, 2, "A subcommand is required", ""},
        {{"frobnicate"}, 2, "A subcommand is required", ""},
        {{"run", "glider.rle", "-o", "x.rle"}, 2, "--generations is required", ""},
        {{"run", "glider.rle", "-n", "-1", "-o", "x.rle"},
         2,
         "--generations: Value -1 not in range 0 to 1000000000",
         ""},
        {{"convert", "glider.txt", "x.rle"}, 2, "glider.txt: cannot tell the format from the name", ""},
        {{"convert", "-", "x.rle"}, 2, "- needs --from FORMAT", ""},
        {{"convert", "glider.rle", "x.rle", "--to", "mc"},
         2,
         "--to mc: the format must be one of lfd, rle or cells",
         ""},
        {{"run", "glider.rle", "-n", "1", "-o", "x.rle", "--rule", "B36/S23"},
         2,
         "--rule B36/S23: a cell is born on 6 but does not survive on 6",
         ""},
        {{"run", "glider.rle", "-n", "1", "-o", "x.rle", "--rule", ""}, 2, "--rule: the rule is empty", ""},
        {{"render", "glider.rle", "-o", "x.gif", "--scale", "9"}, 2, "at most 8 times", ""},
        {{"render", "glider.rle", "-o", "x.png", "--scale", "0"}, 2, "--scale 0: K must be 1 or more", ""},
        {{"render", "glider.rle", "-o", "x.png", "-n", "-1"}, 2, "Value -1 not in range 0 to 1000000000", ""},
        {{"render", "glider.rle", "-o", "x.gif", "-n", "2500", "--scale", "2"}, 2, "(N + 1) x K x K", ""},
        {{"render", "glider.rle", "-o", "x.gif", "--delay", "5"}, 2, "from 10 to 655350 milliseconds", ""},
        {{"render", "glider.rle", "-o", "x.png", "--delay", "50"}, 2, "--delay applies to GIF animations only", ""},
    };
    for (const StatusCase& c : cases) {
        std::string line;
        for (const std::string& a : c.arguments) line += a + " ";
        const TToolRun run = Run(c.arguments, "hello");
        EXPECT_EQ(run.status, c.status) << line << "\nstderr: " << run.err;
        if (c.status == 0) {
            // Success says nothing on stderr, or exactly its warning.
            EXPECT_EQ(run.err, c.err) << line;
        } else {
            // An empty part would be found in any message.
            ASSERT_FALSE(c.err.empty()) << line << ": the row names no message";
            EXPECT_NE(run.err.find(c.err), std::string::npos) << line << "\nstderr: " << run.err;
            EXPECT_EQ(run.out, "") << line;
        }
        EXPECT_NE(run.out.find(c.out), std::string::npos) << line << "\nstdout: " << run.out;
    }
    // None of them left a file behind.
    EXPECT_EQ(FolderNames(), (std::vector<std::string>{"big.rle", "endless.rle", "far.rle", "glider.rle",
                                                       "highlife.rle", "short.lfd"}));
}

TEST_F(Cli, AnErrorLeavesTheOutputFileAsItWas) {
    WriteText(dir / "out.lfd", "the old file");
    WriteText(dir / "bad.rle", "x = 3, y = 1\nokb!");
    EXPECT_EQ(Run({"convert", "bad.rle", "out.lfd"}).status, 1);
    EXPECT_EQ(Run({"run", "highlife.rle", "-n", "5", "-o", "out.lfd"}).status, 1);
    EXPECT_EQ(Run({"convert", "glider.rle", "out.lfd", "--rule", "B2/S"}).status, 2);
    EXPECT_EQ(ReadText(dir / "out.lfd"), "the old file");

    // With a rule of its own the same pattern runs, and replaces the file.
    EXPECT_EQ(Run({"run", "highlife.rle", "-n", "5", "-o", "out.lfd", "--rule", "B3/S23"}).status, 0);
    EXPECT_EQ(ReadBoard("out.lfd")->generation, 5);
    EXPECT_EQ(FolderNames(), (std::vector<std::string>{"bad.rle", "glider.rle", "highlife.rle", "out.lfd"}));
}

// Every command reads --rule the same way: a name, a number and the nine
// codes are the rule its B/S text is, and a refusal says why.
TEST_F(Cli, RuleOptionTakesNamesNumbersAndCodes) {
    ASSERT_EQ(Run({"run", "glider.rle", "-n", "3", "-o", "bs.lfd", "--rule", "B3678/S34678"}).status, 0);
    const std::string expected = ReadText(dir / "bs.lfd");
    for (const char* rule : {"Day & Night", "DAY&NIGHT", "day and night", "19089", "222012000", "34678/3678"}) {
        SCOPED_TRACE(rule);
        ASSERT_EQ(Run({"run", "glider.rle", "-n", "3", "-o", "named.lfd", "--rule", rule}).status, 0);
        EXPECT_EQ(ReadText(dir / "named.lfd"), expected);
    }
    const TToolRun soup = Run({"soup", "--index", "1", "-o", "-", "--to", "rle", "--rule", "Life without Death"});
    EXPECT_NE(soup.out.find("rule = B3/S012345678:P96,96"), std::string::npos) << soup.out;
    EXPECT_EQ(Run({"soup", "--index", "1", "-o", "-", "--to", "rle", "--rule", "34 life"}).out,
              Run({"soup", "--index", "1", "-o", "-", "--to", "rle", "--rule", "B34/S34"}).out);
    const std::vector<std::pair<const char*, const char*>> refused = {
        {"HighLife", "--rule HighLife (B36/S23): a cell is born on 6 but does not survive on 6"},
        {"seeds:T96,96", "--rule seeds:T96,96 (B2/S): a cell is born on 2 but does not survive on 2"},
        {"Sneeds", "--rule Sneeds: no rule of that name is known here"},
        {"19683", "--rule 19683: rule numbers go from 0 to 19682; nine digits are the codes"},
        {"19683:T96,96", "--rule 19683:T96,96: rule numbers go from 0 to 19682"},
        {"221032222", "--rule 221032222: digit 5 (count 4) is 3; each of the nine codes"},
        // A full-width character is named as it is, a control still escaped.
        {"１８４６７", "--rule １８４６７: unexpected '１' at character 1"},
        {"B3/S\u009B31m", "--rule B3/S\\xC2\\x9B31m: unexpected '\\xC2\\x9B' at character 5"},
    };
    for (const auto& [rule, message] : refused) {
        const TToolRun run = Run({"analyse", "glider.rle", "--rule", rule});
        EXPECT_EQ(run.status, 2) << rule;
        EXPECT_NE(run.err.find(message), std::string::npos) << run.err;
    }
}

TEST_F(Cli, ConvertsBetweenEveryFormatThroughFilesAndPipes) {
    auto board = OddBoard();
    board->cells[CellIndex(50, 50)] = 0;
    board->rules = {0, 1, 2, 1, 0, 2, 2, 1, 0};
    WriteBoard("board.lfd", *board);

    // .lfd -> .rle -> .lfd keeps the live cells, the generation and the rule table.
    ASSERT_EQ(Run({"convert", "board.lfd", "board.rle"}).status, 0);
    ASSERT_EQ(Run({"convert", "board.rle", "back.LFD"}).status, 0);
    const auto back = ReadBoard("back.LFD");
    EXPECT_EQ(back->cells, board->cells);
    EXPECT_EQ(back->generation, 7);
    EXPECT_EQ(back->rules, board->rules);
    EXPECT_EQ(back->population, 5);

    // .rle -> .cells on standard output -> .lfd from standard input: the shape, centred.
    const TToolRun cells = Run({"convert", "board.rle", "-", "--to", "cells"});
    ASSERT_EQ(cells.status, 0) << cells.err;
    EXPECT_EQ(cells.out, ".O.\n..O\nOOO\n");
    ASSERT_EQ(Run({"convert", "-", "centred.lfd", "--from", "cells"}, cells.out).status, 0);
    const TLiveBounds box = LiveBounds(ReadBoard("centred.lfd")->cells);
    EXPECT_EQ(box.left, 46);
    EXPECT_EQ(box.top, 46);
    EXPECT_EQ(box.width, 3);

    // A board file through a pipe both ways comes out byte for byte.
    const TToolRun piped = Run({"convert", "-", "-", "--from", "lfd", "--to", "lfd"}, ReadText(dir / "board.lfd"));
    ASSERT_EQ(piped.status, 0);
    EXPECT_EQ(piped.out, ReadText(dir / "board.lfd"));

    // What Golly writes reads here too: its bounded plane is the board's.
    ASSERT_EQ(Run({"convert", fs::path(CLI_TEST_DATA "/gun.120.rle").string(), "gun.cells"}).status, 0);
    EXPECT_EQ(ReadText(dir / "gun.cells").substr(0, 4), "....");
}

TEST_F(Cli, InfoTellsEverythingAboutEachFile) {
    WriteBoard("odd.lfd", *OddBoard());
    const TToolRun run = Run({"info", "odd.lfd", "glider.rle", "missing.cells"});
    EXPECT_EQ(run.status, 1); // one file is missing, the others are told all the same
    EXPECT_EQ(run.err, "zoltemia-cli: missing.cells: No such file or directory\n");
    EXPECT_EQ(run.out, "odd.lfd: board file\n"
                       "  generation: 7\n"
                       "  population: 5 (the file says 99)\n"
                       "  rule: codes 2 2 1 0 7 2 2 2 2 (codes other than 0, 1 and 2 act as death: B3/S23)\n"
                       "  topology: wall\n"
                       "  live cells: 3 x 3 at (10, 20)\n"
                       "  cells with other values than 0 and 1: 1\n"
                       "glider.rle: RLE pattern\n"
                       "  generation: 0\n"
                       "  population: 5\n"
                       "  rule: B3/S23\n"
                       "  topology: wall\n"
                       "  live cells: 3 x 3 at (46, 46)\n"
                       "  pattern box: 3 x 3 at (46, 46)\n");
    // Standard input needs a format, which --from gives every file.
    EXPECT_EQ(Run({"info", "glider.rle", "-"}).status, 2);
    const TToolRun piped = Run({"info", "-", "--from", "rle"}, kGlider);
    EXPECT_EQ(piped.status, 0);
    EXPECT_EQ(piped.out.substr(0, 28), "standard input: RLE pattern\n");
}

TEST_F(Cli, WritingAPatternSaysWhatItLeavesOut) {
    WriteBoard("odd.lfd", *OddBoard());
    const TToolRun rle = Run({"convert", "odd.lfd", "odd.rle"});
    EXPECT_EQ(rle.status, 0);
    EXPECT_EQ(
        rle.err,
        "zoltemia-cli: warning: odd.rle: the rule codes 2 2 1 0 7 2 2 2 2 include codes other than 0, 1 and 2, "
        "which act as death; written as B3/S23\n"
        "zoltemia-cli: warning: odd.rle: 1 cells hold values other than 0 and 1, which act as dead; written as dead\n");
    EXPECT_NE(ReadText(dir / "odd.rle").find("rule = B3/S23:P96,96\n"), std::string::npos);

    WriteText(dir / "maze.rle", "#CXRLE Gen=12\nx = 2, y = 1, rule = B3/S12345\n2o!");
    const TToolRun cells = Run({"convert", "maze.rle", "maze.cells"});
    EXPECT_EQ(cells.status, 0);
    EXPECT_NE(cells.err.find("the rule B3/S12345 is left out"), std::string::npos) << cells.err;
    EXPECT_NE(cells.err.find("generation 12 is left out"), std::string::npos) << cells.err;
    // A plain Life pattern at generation 0 loses nothing, nor does one moved to
    // where reading it back puts it; one moved elsewhere loses its place.
    EXPECT_EQ(Run({"convert", "glider.rle", "glider.cells"}).err, "");
    EXPECT_EQ(Run({"convert", "glider.cells", "again.cells"}).err, "");
    WriteText(dir / "placed.rle", "#CXRLE Pos=10,20\nx = 3, y = 1, rule = B3/S23\n3o!");
    EXPECT_EQ(Run({"convert", "placed.rle", "placed.lfd"}).err, "");
    EXPECT_EQ(Run({"convert", "placed.lfd", "placed.cells"}).err,
              "zoltemia-cli: warning: placed.cells: plaintext holds only cells: their place is left out, and "
              "reading the file back centres them\n");
}

struct GollyCase {
    const char* name;
    int generations;
};

// bgolly's results on its bounded 96 x 96 plane, recorded by golly/regenerate.py.
// Past 2,147,483,647 the board's counter wraps, as the window's does: the
// summary tells the generation the file holds, and a warning says why.
TEST_F(Cli, TheSummaryAndTheFileAgreeWhereTheCounterWraps) {
    auto board = OddBoard();
    board->generation = std::numeric_limits<std::int32_t>::max();
    WriteBoard("last.lfd", *board);
    const TToolRun run = Run({"run", "last.lfd", "-n", "2", "-o", "next.lfd"});
    ASSERT_EQ(run.status, 0) << run.err;
    EXPECT_EQ(run.out.substr(0, run.out.find(',')), "generation -2147483647");
    EXPECT_NE(run.err.find("generation 2147483649 is past 2147483647"), std::string::npos) << run.err;
    EXPECT_NE(Run({"info", "next.lfd"}).out.find("  generation: -2147483647\n"), std::string::npos);
    const TToolRun within = Run({"run", "last.lfd", "-n", "0", "-o", "same.lfd"});
    EXPECT_EQ(within.out.substr(0, within.out.find(',')), "generation 2147483647");
    EXPECT_EQ(within.err, "");
}

TEST_F(Cli, RunsAsGollyDoesOnTheBoundedPlane) {
    const std::vector<GollyCase> cases = {{"gliders", 30},   {"gliders", 200},   {"gun", 120},
                                          {"gun", 1000},     {"replicator", 31}, {"replicator", 100},
                                          {"daynight", 300}, {"life34", 300},    {"maze", 300}};
    for (const GollyCase& c : cases) {
        const std::string in = std::string(CLI_TEST_DATA "/") + c.name + ".rle";
        const TToolRun run = Run({"run", in, "-n", std::to_string(c.generations), "-o", "out.rle"});
        ASSERT_EQ(run.status, 0) << c.name << ": " << run.err;

        const auto ours = ReadPattern(ReadText(dir / "out.rle"));
        const auto golly = ReadPattern(
            ReadText(std::string(CLI_TEST_DATA "/") + c.name + "." + std::to_string(c.generations) + ".rle"));
        ASSERT_TRUE(ours && golly) << c.name;
        EXPECT_EQ(ours->width, golly->width) << c.name << " " << c.generations;
        EXPECT_EQ(ours->height, golly->height) << c.name << " " << c.generations;
        EXPECT_EQ(ours->cells, golly->cells) << c.name << " " << c.generations;
        EXPECT_EQ(run.out, "generation " + std::to_string(c.generations) + ", population " +
                               std::to_string(golly->cells.count()) + "\n");
    }
}

// A file made for Golly's bounded 96 x 96 grid lands where Golly puts it: this
// glider reaches the corner and settles into a block there.
TEST_F(Cli, RunsAFileForGollysGridAsGollyDoes) {
    WriteText(dir / "corner.rle", "#CXRLE Pos=-48,-48\nx = 3, y = 3, rule = B3/S23:P96,96\n3o$o$bo!\n");
    const TToolRun run = Run({"run", "corner.rle", "-n", "40"});
    EXPECT_EQ(run.status, 0) << run.err;
    EXPECT_EQ(run.out, "generation 40, population 4\n");
}

// A glider comes back to its cells after 384 generations on the torus, and
// dies as a block at the wall. The torus comes from --topology, the rule's
// suffix or the file's rule, and goes out in RLE's suffix.
TEST_F(Cli, RunsOnTheTorusNamedByTheOptionTheRuleOrTheFile) {
    const TToolRun torus = Run({"run", "glider.rle", "-n", "384", "--topology", "torus", "-o", "torus.rle"});
    EXPECT_EQ(torus.status, 0) << torus.err;
    EXPECT_EQ(torus.out, "generation 384, population 5\n");
    EXPECT_EQ(ReadText(dir / "torus.rle"),
              "#CXRLE Pos=-2,-2 Gen=384\nx = 3, y = 3, rule = B3/S23:T96,96\nbo$2bo$3o!\n");

    const std::vector<StatusCase> cases = {
        {{"run", "torus.rle", "-n", "384"}, 0, "", "generation 768, population 5\n"},
        {{"run", "torus.rle", "-n", "384", "--topology", "wall"}, 0, "", "generation 768, population 4\n"},
        {{"run", "glider.rle", "-n", "384", "--rule", "life:t96,96"}, 0, "", "generation 384, population 5\n"},
        {{"run", "torus.rle", "-n", "384", "--rule", "B3/S23:P96,96"}, 0, "", "generation 768, population 4\n"},
        {{"run", "glider.rle", "-n", "384", "--rule", "18467:T96,96"}, 0, "", "generation 384, population 5\n"},
        {{"run", "glider.rle", "-n", "384", "--rule", "221022222:t96,96"}, 0, "", "generation 384, population 5\n"},
        {{"run", "torus.rle", "-n", "384", "--rule", "18467:P96,96"}, 0, "", "generation 768, population 4\n"},
        {{"run", "glider.rle", "-n", "1", "--rule", "Life:T96,96", "--topology", "wall"},
         2,
         "--topology wall contradicts the rule's suffix :T96,96",
         ""},
        {{"analyse", "glider.rle", "--topology", "klein"}, 2, "klein not in {wall,torus}", ""},
        {{"analyse", "torus.rle"}, 0, "", "torus.rle: oscillates, T 0, P 384, population 5"},
        {{"analyse", "glider.rle", "--rule", "B3/S23:T96,96", "--json"}, 0, "", "\"transient\":0,\"period\":384"},
        {{"plot", "torus.rle", "-n", "400", "-o", "-", "--to", "csv"}, 0, "", "399,5\n"},
        {{"identify", "torus.rle"}, 0, "", "P 384, objects are not separated on the torus"},
        {{"info", "torus.rle"}, 0, "", "  topology: torus\n"},
        {{"soup", "--index", "3", "--topology", "torus", "-o", "-", "--to", "rle"}, 0, "", "rule = B3/S23:T96,96\n"},
        {{"convert", "torus.rle", "again.rle"}, 0, "", ""},
        {{"convert", "torus.rle", "torus.lfd"},
         0,
         "zoltemia-cli: warning: torus.lfd: the format holds no topology: the torus is left out, and reading the "
         "file back gives walls\n",
         ""},
    };
    for (const StatusCase& c : cases) {
        const TToolRun run = Run(c.arguments);
        const std::string what = c.arguments[0] + " " + c.arguments[1];
        EXPECT_EQ(run.status, c.status) << what << ": " << run.err;
        if (c.status == 0) {
            EXPECT_EQ(run.err, c.err) << what;
        } else {
            EXPECT_NE(run.err.find(c.err), std::string::npos) << what << ": " << run.err;
        }
        EXPECT_NE(run.out.find(c.out), std::string::npos) << what << ": " << run.out;
    }
    EXPECT_EQ(ReadText(dir / "again.rle"), ReadText(dir / "torus.rle"));
}

// CLI11 alone would read 010 as octal and 0x10 as hexadecimal.
TEST_F(Cli, NumberOptionsAreDecimal) {
    const std::vector<StatusCase> cases = {
        {{"run", "glider.rle", "-n", "010"}, 0, "", "generation 10,"},
        {{"run", "glider.rle", "-n", "08"}, 0, "", "generation 8,"},
        {{"run", "glider.rle", "-n", "000"}, 0, "", "generation 0,"},
        {{"run", "glider.rle", "-n", "0x10"}, 2, "0x10 is not a decimal number", ""},
        {{"run", "glider.rle", "-n", "1e3"}, 2, "1e3 is not a decimal number", ""},
        {{"run", "glider.rle", "-n", "0b11"}, 2, "0b11 is not a decimal number", ""},
        {{"run", "glider.rle", "-n", "-01"}, 2, "Value -1 not in range", ""},
        {{"render", "glider.rle", "-o", "x.gif", "-n", "0o7"}, 2, "0o7 is not a decimal number", ""},
        {{"render", "glider.rle", "-o", "x.gif", "--scale", "010"}, 2, "--scale 10: a GIF can be enlarged", ""},
        {{"render", "glider.rle", "-o", "x.gif", "--scale", "0x2"}, 2, "0x2 is not a decimal number", ""},
        {{"render", "glider.rle", "-o", "x.gif", "--delay", "011"}, 0, "", ""}, // 9 would be too short
        {{"render", "glider.rle", "-o", "x.gif", "--delay", "0x20"}, 2, "0x20 is not a decimal number", ""},
    };
    for (const StatusCase& c : cases) {
        std::string line;
        for (const std::string& a : c.arguments) line += a + " ";
        const TToolRun run = Run(c.arguments);
        EXPECT_EQ(run.status, c.status) << line << "\nstderr: " << run.err;
        EXPECT_NE(run.err.find(c.err), std::string::npos) << line << "\nstderr: " << run.err;
        EXPECT_NE(run.out.find(c.out), std::string::npos) << line << "\nstdout: " << run.out;
    }
}

// A rule from a file or the command line reaches the terminal escaped, as the
// quoted parts of a message do: no byte of it can cut the message short or
// drive the terminal.
TEST_F(Cli, MessagesShowTheFilesBytesEscaped) {
    WriteText(dir / "nul.rle", std::string("x = 1, y = 1, rule = B3/S23") + '\0' + "\no!\n");
    WriteText(dir / "esc.rle", "x = 1, y = 1, rule = B3/S23\x1B[31m\a\no!\n");
    const std::vector<StatusCase> cases = {
        {{"info", "nul.rle"}, 1, "zoltemia-cli: nul.rle: line 1: B3/S23\\x00: unexpected '\\x00' at character 7", ""},
        {{"info", "esc.rle"}, 1, "zoltemia-cli: esc.rle: line 1: B3/S23\\x1B[31m\\x07: unexpected '\\x1B' at", ""},
        {{"run", "glider.rle", "-n", "1", "--rule", "B3\x1B]0;x\a"}, 2, "--rule B3\\x1B]0;x\\x07: unexpected", ""},
    };
    for (const StatusCase& c : cases) {
        const TToolRun run = Run(c.arguments);
        EXPECT_EQ(run.status, c.status) << run.err;
        EXPECT_NE(run.err.find(c.err), std::string::npos) << run.err;
        const auto control = [](char b) { return b >= 0 && b < 0x20 && b != '\n'; };
        EXPECT_EQ(std::count_if(run.err.begin(), run.err.end(), control), 0) << run.err;
    }
}

// The tool through the shell with standard output on `out`: its status and standard error.
TToolRun RunWithOutputOn(const fs::path& dir, const std::string& arguments, const std::string& out) {
    const std::string command =
        "cd '" + dir.string() + "' && '" ZOLTEMIA_CLI_PATH "' " + arguments + " >" + out + " 2>.stderr </dev/null";
    const int status = std::system(command.c_str());
    return {WIFEXITED(status) ? WEXITSTATUS(status) : -1, "", ReadText(dir / ".stderr")};
}

TEST_F(Cli, AFailedWriteToStandardOutputFails) {
    const std::string full = "zoltemia-cli: standard output: cannot write: No space left on device\n";
    const std::vector<std::pair<std::string, std::string>> cases = {
        {"info glider.rle", full},
        {"run glider.rle -n 1", full},
        {"run glider.rle -n 1 -o x.rle", full},
        // CLI11 may flush its help itself, and the reason be lost by the end.
        {"--help", "zoltemia-cli: standard output: cannot write"},
        {"render --version", "zoltemia-cli: standard output: cannot write"},
        // The board itself goes there: said once, by the write.
        {"convert glider.rle - --to rle", "zoltemia-cli: standard output: No space left on device\n"},
    };
    for (const auto& [arguments, err] : cases) {
        const TToolRun run = RunWithOutputOn(dir, arguments, "/dev/full");
        EXPECT_EQ(run.status, 1) << arguments;
        EXPECT_EQ(run.err.substr(0, err.size()), err) << arguments;
        EXPECT_EQ(std::count(run.err.begin(), run.err.end(), '\n'), 1) << arguments << ": " << run.err;
    }
    // The same commands succeed where the bytes can go.
    EXPECT_EQ(RunWithOutputOn(dir, "info glider.rle", "/dev/null").status, 0);
}

// An existing device or named pipe is written as a stream, as cat would; there
// is no file to replace.
TEST_F(Cli, DevicesAndNamedPipesTakeTheOutputAsAStream) {
    const TToolRun null = Run({"run", "glider.rle", "-n", "1", "-o", "/dev/null", "--to", "rle"});
    EXPECT_EQ(null.status, 0) << null.err;
    EXPECT_EQ(null.out, "generation 1, population 5\n");
    // A device's name tells no format: a board goes as a board file, where a
    // name of no format is still refused.
    for (const std::vector<std::string>& arguments :
         {std::vector<std::string>{"run", "glider.rle", "-n", "1", "-o", "/dev/null"},
          std::vector<std::string>{"convert", "glider.rle", "/dev/null"}}) {
        const TToolRun device = Run(arguments);
        EXPECT_EQ(device.status, 0) << arguments.front() << ": " << device.err;
        EXPECT_EQ(device.err, "");
    }
    const TToolRun file = Run({"run", "glider.rle", "-n", "1", "-o", "glider.out"});
    EXPECT_EQ(file.status, 2);
    EXPECT_FALSE(fs::exists(dir / "glider.out"));

    const fs::path pipe = dir / "pipe";
    ASSERT_EQ(::mkfifo(pipe.c_str(), 0600), 0);
    // Open at both ends here, so that the tool can write without waiting for a reader.
    const int end = ::open(pipe.c_str(), O_RDWR | O_NONBLOCK);
    ASSERT_GE(end, 0);
    const TToolRun written = Run({"convert", "glider.rle", "pipe", "--to", "cells"});
    EXPECT_EQ(written.status, 0) << written.err;
    char bytes[256] = {};
    const ssize_t got = ::read(end, bytes, sizeof bytes);
    ::close(end);
    EXPECT_EQ(std::string(bytes, static_cast<std::size_t>(std::max<ssize_t>(got, 0))), ".O.\n..O\nOOO\n");
    EXPECT_TRUE(fs::is_fifo(pipe));
}

// What the window shows after loading the board: TBoardPicture's whole repaint.
QImage WindowPicture(TBoardState board) {
    TBoardPicture picture;
    picture.PaintWhole(board);
    return picture.workBmp.Image().convertToFormat(QImage::Format_RGB32);
}

// Pixels worked out by hand from the board's geometry, apart from any painter:
// a column or row that is a multiple of 5 is grid (white); cell (x, y) covers
// pixels 5x+1 to 5x+4 across and 5y+1 to 5y+4 down, aqua when alive, blue
// otherwise.
struct HandPixel {
    int px, py;
    QRgb colour;
    const char* what;
};

const QRgb kWhite = qRgb(255, 255, 255);
const QRgb kAqua = qRgb(0, 255, 255);
const QRgb kBlue = qRgb(0, 0, 255);

// glider.rle centred: live (47, 46), (48, 47), (46, 48), (47, 48), (48, 48).
const std::vector<HandPixel> kGliderAt0 = {
    {0, 0, kWhite, "top-left grid corner"},
    {480, 480, kWhite, "bottom-right grid corner"},
    {236, 231, kAqua, "first pixel of (47, 46)"},
    {239, 234, kAqua, "last pixel of (47, 46)"},
    {235, 233, kWhite, "grid column left of (47, 46)"},
    {237, 235, kWhite, "grid row below (47, 46)"},
    {231, 231, kBlue, "dead (46, 46)"},
    {232, 243, kAqua, "(46, 48)"},
    {244, 244, kAqua, "last pixel of (48, 48)"},
    {246, 244, kBlue, "dead (49, 48)"},
    {1, 1, kBlue, "dead (0, 0)"},
    {479, 479, kBlue, "dead (95, 95)"},
};
// Twelve generations on, three cells right and down: (50, 49), (51, 50),
// (49, 51), (50, 51), (51, 51).
const std::vector<HandPixel> kGliderAt12 = {
    {236, 231, kBlue, "(47, 46), left behind"},   {244, 244, kBlue, "(48, 48), left behind"},
    {251, 246, kAqua, "first pixel of (50, 49)"}, {246, 256, kAqua, "first pixel of (49, 51)"},
    {259, 259, kAqua, "last pixel of (51, 51)"},  {255, 257, kWhite, "grid column between (50, 51) and (51, 51)"},
    {256, 251, kAqua, "first pixel of (51, 50)"}, {246, 246, kBlue, "dead (49, 49)"},
};

// Checks the hand-worked pixels in `image`, drawn `scale` times larger: the
// first and the last pixel of each enlarged one.
::testing::AssertionResult ShowsByHand(const QImage& image, const std::vector<HandPixel>& pixels, int scale = 1) {
    if (image.size() != QSize(481 * scale, 481 * scale)) {
        return ::testing::AssertionFailure() << "the picture is " << image.width() << " x " << image.height();
    }
    for (const HandPixel& p : pixels) {
        for (const int k : {0, scale - 1}) {
            const QRgb got = image.pixel(scale * p.px + k, scale * p.py + k) | 0xFF000000U;
            if (got != p.colour) {
                return ::testing::AssertionFailure()
                       << "pixel (" << p.px << ", " << p.py << "), " << p.what << ", at scale " << scale << " is ("
                       << qRed(got) << "," << qGreen(got) << "," << qBlue(got) << "), not (" << qRed(p.colour) << ","
                       << qGreen(p.colour) << "," << qBlue(p.colour) << ")";
            }
        }
    }
    return ::testing::AssertionSuccess();
}

TEST_F(Cli, PngShowsTheCellsWhereTheGeometryPutsThem) {
    struct Case {
        std::vector<std::string> arguments;
        const std::vector<HandPixel>* pixels;
        int scale;
    };
    const std::vector<Case> cases = {
        {{"render", "glider.rle", "-o", "-", "--to", "png"}, &kGliderAt0, 1},
        {{"render", "glider.rle", "-o", "-", "--to", "png", "--scale", "3"}, &kGliderAt0, 3},
        {{"render", "glider.rle", "-o", "-", "--to", "png", "-n", "12"}, &kGliderAt12, 1},
    };
    for (const Case& c : cases) {
        const TToolRun run = Run(c.arguments);
        ASSERT_EQ(run.status, 0) << run.err;
        const QImage png =
            QImage::fromData(reinterpret_cast<const uchar*>(run.out.data()), static_cast<int>(run.out.size()), "PNG");
        EXPECT_TRUE(ShowsByHand(png, *c.pixels, c.scale)) << c.arguments.back();
    }
}

TEST_F(Cli, PngIsThePictureTheWindowPaints) {
    WriteBoard("odd.lfd", *OddBoard());
    ASSERT_EQ(Run({"render", "odd.lfd", "-o", "odd.png"}).status, 0);
    ASSERT_EQ(Run({"render", "odd.lfd", "-o", "-", "--to", "png", "--scale", "3"}).status, 0);
    const TToolRun scaled = Run({"render", "odd.lfd", "-o", "-", "--to", "png", "--scale", "3"});
    ASSERT_EQ(scaled.status, 0);

    const QImage expected = WindowPicture(*OddBoard());
    const QImage png = QImage(QString::fromStdString((dir / "odd.png").string())).convertToFormat(QImage::Format_RGB32);
    ASSERT_EQ(png.size(), QSize(481, 481));
    EXPECT_TRUE(png == expected);

    const QImage big =
        QImage::fromData(reinterpret_cast<const uchar*>(scaled.out.data()), static_cast<int>(scaled.out.size()), "PNG")
            .convertToFormat(QImage::Format_RGB32);
    ASSERT_EQ(big.size(), QSize(1443, 1443));
    for (int y = 0; y < big.height(); ++y)
        for (int x = 0; x < big.width(); ++x) ASSERT_EQ(big.pixel(x, y), expected.pixel(x / 3, y / 3)) << x << "," << y;
}

TEST_F(Cli, GifHasAFramePerGenerationAndEndsOnTheLastOne) {
    ASSERT_EQ(Run({"render", "glider.rle", "-n", "12", "-o", "glider.gif", "--delay", "50"}).status, 0);
    ASSERT_EQ(Run({"render", "glider.rle", "-n", "12", "-o", "glider12.png"}).status, 0);

    int error = 0;
    GifFileType* gif = DGifOpenFileName((dir / "glider.gif").c_str(), &error);
    ASSERT_NE(gif, nullptr) << GifErrorString(error);
    const std::unique_ptr<GifFileType, void (*)(GifFileType*)> closer(gif, [](GifFileType* g) {
        int ignored = 0;
        DGifCloseFile(g, &ignored);
    });
    ASSERT_EQ(DGifSlurp(gif), GIF_OK);
    EXPECT_EQ(gif->ImageCount, 13); // generations 0 to 12
    EXPECT_EQ(gif->SWidth, 481);
    EXPECT_EQ(gif->SHeight, 481);

    // Each frame leaves the previous one in place and paints its rectangle.
    QImage shown(481, 481, QImage::Format_RGB32);
    for (int i = 0; i < gif->ImageCount; ++i) {
        GraphicsControlBlock control{};
        ASSERT_EQ(DGifSavedExtensionToGCB(gif, i, &control), GIF_OK);
        EXPECT_EQ(control.DelayTime, 5);
        EXPECT_EQ(control.DisposalMode, DISPOSE_DO_NOT);
        const SavedImage& frame = gif->SavedImages[i];
        const ColorMapObject* colours = frame.ImageDesc.ColorMap ? frame.ImageDesc.ColorMap : gif->SColorMap;
        for (int y = 0; y < frame.ImageDesc.Height; ++y) {
            for (int x = 0; x < frame.ImageDesc.Width; ++x) {
                const GifColorType c = colours->Colors[frame.RasterBits[y * frame.ImageDesc.Width + x]];
                shown.setPixel(frame.ImageDesc.Left + x, frame.ImageDesc.Top + y, qRgb(c.Red, c.Green, c.Blue));
            }
        }
        if (i == 0) {
            EXPECT_EQ(frame.ImageDesc.Width, 481);
            EXPECT_TRUE(ShowsByHand(shown, kGliderAt0)) << "the first frame";
        } else {
            EXPECT_LT(frame.ImageDesc.Width * frame.ImageDesc.Height, 40 * 40); // only what the glider changed
        }
    }
    const QImage last =
        QImage(QString::fromStdString((dir / "glider12.png").string())).convertToFormat(QImage::Format_RGB32);
    EXPECT_TRUE(shown == last);
    EXPECT_TRUE(ShowsByHand(shown, kGliderAt12)) << "the last frame";
}

// ZOLTEMIA_PROGRESS_AFTER_MS=0 shows the bar from the first step, so no
// clock decides what the test sees: on a terminal the bar is drawn from 1 of N
// on and wiped at the end, anywhere else it never shows.
TEST_F(Cli, ProgressBarOnlyOnATerminal) {
    struct Case {
        std::vector<std::string> arguments;
        std::string first; // the first drawing of the bar
    };
    const std::string empty(40, '.');
    const std::vector<Case> cases = {
        {{"run", "glider.rle", "-n", "300", "-o", "out.rle"}, "\r[" + empty + "]   0% 1/300 generations"},
        {{"render", "glider.rle", "-n", "300", "-o", "out.png"}, "\r[" + empty + "]   0% 1/300 generations"},
        {{"render", "glider.rle", "-n", "4", "-o", "out.gif"},
         "\r[" + std::string(10, '#') + empty.substr(10) + "]  25% 1/4 frames"},
    };
    const std::vector<std::string> atOnce = {"ZOLTEMIA_PROGRESS_AFTER_MS=0"};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.arguments[0] + " " + c.arguments.back());
        const TToolRun terminal = RunToolOnTerminal(c.arguments, dir, atOnce);
        EXPECT_EQ(terminal.status, 0);
        EXPECT_EQ(terminal.err.substr(0, c.first.size()), c.first);
        EXPECT_TRUE(terminal.err.ends_with("\r\033[K")) << terminal.err;
        const TToolRun file = Run(c.arguments, {}, atOnce);
        EXPECT_EQ(file.status, 0);
        EXPECT_EQ(file.err, "");
    }
    // Stopped halfway, nothing was written.
    // A rule under which the glider never settles, so no cycle cuts the run short.
    const std::vector<std::string> longRun = {"run",    "glider.rle", "-n", "1000000000",
                                              "--rule", "B135/S135",  "-o", "long.rle"};
    EXPECT_EQ(StderrOfInterruptedRun(longRun, dir, 1500ms), "");
    EXPECT_FALSE(fs::exists(dir / "long.rle"));
}

} // namespace
