// SPDX-License-Identifier: GPL-3.0-or-later
// The format table and the door every front end loads and writes through:
// names and extensions, what each format loses, where a pattern goes, and the
// coded refusals.
#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "engine/board_state.h"
#include "storage/board_formats.h"
#include "storage/board_image.h"
#include "storage/board_loading.h"
#include "storage/board_writing.h"
#include "temp_folder.h"

namespace {

namespace fs = std::filesystem;

using Format = std::optional<TBoardFormat>;

// Each text goes through both lookups, so a bare name must fail as an extension and a file name
// must fail as a format name. That keeps "rle" and "x.rle" from being taken for one another.
TEST(BoardFormats, TellTheFormatByNameAndExtensionInAnyCase) {
    struct Case {
        const char* text;
        Format byName;
        Format byExtension;
    };
    const Case cases[] = {
        {"lfd", TBoardFormat::BoardFile, std::nullopt},
        {"x.LFD", std::nullopt, TBoardFormat::BoardFile},
        {"RLE", TBoardFormat::Rle, std::nullopt},
        {"dir.d/glider.Rle", std::nullopt, TBoardFormat::Rle},
        {"cells", TBoardFormat::Plaintext, std::nullopt},
        {"block.CELLS", std::nullopt, TBoardFormat::Plaintext},
        {"png", std::nullopt, std::nullopt}, // a picture is no board format
        {"x.png", std::nullopt, std::nullopt},
        {".rle", std::nullopt, std::nullopt}, // a hidden file's name, no extension
        {"glider.rle.txt", std::nullopt, std::nullopt},
        {"rle.", std::nullopt, std::nullopt},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(BoardFormatFromName(c.text), c.byName);
        EXPECT_EQ(BoardFormatFromExtension(c.text), c.byExtension);
    }
    // Comparing addresses demands that BoardFormatRow returns a reference into the same table that
    // BoardFormats walks, not a copy. It also catches two rows sharing one format, since the
    // lookup can return just one of them.
    for (const TBoardFormatRow& row : BoardFormats()) {
        EXPECT_EQ(&BoardFormatRow(row.format), &row);
        EXPECT_EQ(BoardFormatFromName(row.name), row.format);
    }
}

// Where reading a one-cell pattern back puts it.
constexpr std::int32_t kCentre = (kBoardSide - 1) / 2;

// Builds a board with one live cell on the diagonal, so swapping x and y cannot change the result,
// and a row of odd cells holding 7, which is neither dead nor alive. The odd cells run from x = 0
// along y = 50 and are written last, so a live cell placed among them would be overwritten. The
// board lives on the heap because its two 96 by 96 grids take over 70 KB.
std::unique_ptr<TBoardState> MarkedBoard(std::int32_t generation, const TRuleTable& rules, std::int32_t oddCells,
                                         std::int32_t live) {
    auto board = std::make_unique<TBoardState>();
    board->rules = rules;
    board->generation = generation;
    board->cells[CellIndex(live, live)] = cellAlive;
    for (std::int32_t i = 0; i < oddCells; ++i) board->cells[CellIndex(i, 50)] = 7;
    return board;
}

TEST(BoardWriting, ReportsWhatEachFormatCannotHold) {
    using enum TBoardLossCode;
    // The index is the number of live neighbours. With a single code per count, a birth code also
    // keeps a cell that is already alive, so this table plays as B36/S236.
    const TRuleTable highLife = {ruleDeath, ruleDeath, ruleKeep,  ruleBirth, ruleDeath,
                                 ruleDeath, ruleBirth, ruleDeath, ruleDeath};
    TRuleTable oddCodes = kDefaultRules;
    // Code 5 is not one of the rule codes but still acts as death, so the table plays like the
    // default one while differing in its stored values. RLE must report the odd code; plaintext
    // has no rule to report.
    oddCodes[0] = 5;
    struct Case {
        const char* name;
        std::int32_t generation;
        TRuleTable rules;
        std::int32_t oddCells;
        TBoardFormat format;
        // Compared as a whole vector, so the order of the reports counts as well as their
        // presence.
        std::vector<TBoardLossCode> losses;
        std::int32_t oddCount;
        std::int32_t live = kCentre; // the live cell's x and y
        TTopology topology = TTopology::Wall;
    };
    // The odd cells must not stretch the pattern's box. If they counted as live, two of them
    // beside a live cell at (47, 47) would give a box 48 wide, centring would start it at x = 24,
    // and plaintext would have to report Position too.
    const Case cases[] = {
        {"nothing to lose", 0, kDefaultRules, 0, TBoardFormat::Plaintext, {}, 0},
        {"a board file holds everything", 9, oddCodes, 3, TBoardFormat::BoardFile, {}, 0},
        {"RLE holds rule and generation", 9, highLife, 0, TBoardFormat::Rle, {}, 0},
        {"RLE loses odd codes and values", 9, oddCodes, 3, TBoardFormat::Rle, {OddRuleCodes, OddCellValues}, 3},
        {"plaintext loses rule and generation", 9, highLife, 0, TBoardFormat::Plaintext, {Rule, Generation}, 0},
        {"plaintext: odd codes acting as B3/S23 are no rule of their own",
         0,
         oddCodes,
         2,
         TBoardFormat::Plaintext,
         {OddCellValues},
         2},
        {"plaintext loses the place off the centre", 0, kDefaultRules, 0, TBoardFormat::Plaintext, {Position}, 0, 10},
        {"plaintext loses the place one cell off",
         0,
         kDefaultRules,
         0,
         TBoardFormat::Plaintext,
         {Position},
         0,
         kCentre + 1},
        {"RLE holds the place", 0, kDefaultRules, 0, TBoardFormat::Rle, {}, 0, 10},
        {"RLE holds the torus", 0, kDefaultRules, 0, TBoardFormat::Rle, {}, 0, 10, TTopology::Torus},
        {"a board file loses the torus",
         0,
         kDefaultRules,
         0,
         TBoardFormat::BoardFile,
         {Topology},
         0,
         10,
         TTopology::Torus},
        {"plaintext loses the torus last",
         9,
         kDefaultRules,
         0,
         TBoardFormat::Plaintext,
         {Generation, Topology},
         0,
         kCentre,
         TTopology::Torus},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const auto board = MarkedBoard(c.generation, c.rules, c.oddCells, c.live);
        // The topology is passed beside the board because the record has no field for it, which is
        // why a board file, a plain image of that record, loses the torus.
        const TWrittenBoard written = WriteBoard(*board, c.format, c.topology);
        std::vector<TBoardLossCode> codes;
        for (const TBoardLoss& loss : written.losses) {
            codes.push_back(loss.code);
            if (loss.code == OddCellValues) {
                EXPECT_EQ(loss.count, c.oddCount);
            }
        }
        EXPECT_EQ(codes, c.losses);
        auto back = std::make_unique<TBoardState>();
        const auto loaded = LoadBoard(written.bytes, c.format, std::nullopt, *back);
        // Must stay fatal: the checks below dereference the result.
        ASSERT_TRUE(loaded) << "what is written reads back";
        const bool topologyLost = std::find(c.losses.begin(), c.losses.end(), Topology) != c.losses.end();
        EXPECT_EQ(loaded->topology, topologyLost ? TTopology::Wall : c.topology) << "the topology as reported";
        const bool placeLost = std::find(c.losses.begin(), c.losses.end(), Position) != c.losses.end();
        // Works both ways: an unreported move fails, and so does a reported loss that did not
        // happen. A live cell at (10, 10) written as plaintext comes back at (47, 47), leaving
        // (10, 10) dead.
        EXPECT_EQ(back->cells[CellIndex(c.live, c.live)] == cellAlive, !placeLost) << "the place as reported";
    }
}

TEST(BoardLoading, APatternGoesWhereItAsksOrIsCentredWithAWord) {
    struct Case {
        const char* text;
        TPlacement placement;
        // Set only when a requested position does not fit. Asking for the centre gives the same
        // placement as being centred, so the placement alone cannot tell the two apart.
        bool positionIgnored;
        TTopology topology = TTopology::Wall;
    };
    // Plain centring of the 3 by 2 box gives (96 - 3) / 2 = 46 and (96 - 2) / 2 = 47. A corner at
    // 93 fits because 93 + 3 = 96, while 94 runs one column over. On a bounded grid 48 is added
    // first, so -48 becomes 0 and 46 becomes 94, which is again too far; centring there puts the
    // middle column on 48 instead of 47, hence a left edge of 47.
    const Case cases[] = {
        {"x = 3, y = 2\n3o$3o!\n", {46, 47}, false},
        {"#CXRLE Pos=0,0\nx = 3, y = 2\n3o$3o!\n", {0, 0}, false},
        {"#CXRLE Pos=93,94\nx = 3, y = 2\n3o$3o!\n", {93, 94}, false}, // touches the far corner
        {"#CXRLE Pos=94,94\nx = 3, y = 2\n3o$3o!\n", {46, 47}, true},
        {"#CXRLE Pos=-1,5\nx = 3, y = 2\n3o$3o!\n", {46, 47}, true},
        {"#CXRLE Pos=46,47\nx = 3, y = 2\n3o$3o!\n", {46, 47}, false}, // asked for the centre itself
        // Golly's bounded grid counts from its centre: its corner is no misfit.
        {"#CXRLE Pos=-48,-48\nx = 3, y = 2, rule = B3/S23:P96,96\n3o$3o!\n", {0, 0}, false},
        {"#CXRLE Pos=46,46\nx = 3, y = 2, rule = B3/S23:P96,96\n3o$3o!\n", {47, 47}, true},
        // So does its torus, whatever the rule's case.
        {"#CXRLE Pos=-48,45\nx = 3, y = 2, rule = b3/s23:t96,96\n3o$3o!\n", {0, 93}, false, TTopology::Torus},
        {"x = 3, y = 2, rule = Life:T96,96\n3o$3o!\n", {47, 47}, false, TTopology::Torus},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        auto board = std::make_unique<TBoardState>();
        const auto loaded = LoadBoard(c.text, TBoardFormat::Rle, std::nullopt, *board);
        ASSERT_TRUE(loaded);
        EXPECT_EQ(loaded->placement.left, c.placement.left);
        EXPECT_EQ(loaded->placement.top, c.placement.top);
        EXPECT_EQ(loaded->boxWidth, 3);
        EXPECT_EQ(loaded->boxHeight, 2);
        EXPECT_EQ(loaded->positionIgnored, c.positionIgnored);
        EXPECT_EQ(loaded->topology, c.topology);
        // The reported placement could be right while the cells went elsewhere, so the far corner
        // of the solid box is looked up on the board itself.
        EXPECT_EQ(board->cells[CellIndex(c.placement.left + 2, c.placement.top + 1)], cellAlive);
    }
}

class BoardLoadingFromPath : public ::testing::Test {
protected:
    // A fatal failure here keeps the test body from running; with an empty path, the files would
    // be created relative to the working directory.
    void SetUp() override { ASSERT_FALSE(dir_.empty()); }
    // Must be declared before dir_, whose initialiser calls it: members are initialised in
    // declaration order.
    TempFolder folder_{"board-door"};
    fs::path dir_ = folder_.Path();
};

TEST_F(BoardLoadingFromPath, RefusesWithACodeAndLeavesTheBoard) {
    // Returns the path so that the case table can create its files inline. The temporary stream is
    // destroyed at the end of its statement, so the bytes are flushed and the file closed before
    // anyone loads it.
    const auto write = [this](const char* name, const std::string& bytes) {
        std::ofstream(dir_ / name, std::ios::binary) << bytes;
        return dir_ / name;
    };
    struct Case {
        const char* name;
        fs::path path;
        TBoardFormat format;
        TLoadErrorCode code;
        std::size_t size;
    };
    // Nothing ever opens the other end, so a loader that opened this FIFO with an ordinary
    // blocking read would hang the test rather than fail it.
    ASSERT_EQ(::mkfifo((dir_ / "fifo.rle").c_str(), 0600), 0);
    // B36/S23 is well-formed but cannot run: with one code per neighbour count, birth on 6 would
    // also mean survival on 6. It therefore shares BadPattern with text that does not parse. The
    // size is filled in for WrongSize and stays 0 for the other codes.
    const Case cases[] = {
        {"short board file", write("short.lfd", "abc"), TBoardFormat::BoardFile, TLoadErrorCode::WrongSize, 3},
        {"empty board file", write("empty.lfd", ""), TBoardFormat::BoardFile, TLoadErrorCode::WrongSize, 0},
        {"bad RLE", write("bad.rle", "x = 1, y = 1\nq!"), TBoardFormat::Rle, TLoadErrorCode::BadPattern, 0},
        {"unrunnable rule", write("hl.rle", "x = 1, y = 1, rule = B36/S23\no!"), TBoardFormat::Rle,
         TLoadErrorCode::BadPattern, 0},
        {"a FIFO", dir_ / "fifo.rle", TBoardFormat::Rle, TLoadErrorCode::NotRegularFile, 0},
        {"a folder", dir_, TBoardFormat::BoardFile, TLoadErrorCode::NotRegularFile, 0},
        {"one byte too many", write("huge.cells", std::string(kMaxBoardInputBytes + 1, 'O')), TBoardFormat::Plaintext,
         TLoadErrorCode::TooLarge, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        auto board = std::make_unique<TBoardState>();
        // A value a fresh board does not hold, so a refused load that cleared or partly filled the
        // board would show.
        board->generation = 77;
        const auto loaded = LoadBoardFromPath(c.path, c.format, std::nullopt, *board);
        ASSERT_FALSE(loaded);
        EXPECT_EQ(loaded.error().code, c.code);
        EXPECT_EQ(loaded.error().size, c.size);
        EXPECT_EQ(board->generation, 77);
    }
    // The limit itself is allowed.
    auto board = std::make_unique<TBoardState>();
    std::string atLimit = "x = 1, y = 1\no!\n";
    // Pads with spaces after the "!" that ends an RLE pattern, so the text stays valid and only
    // its length is put to the test.
    atLimit.resize(kMaxBoardInputBytes, ' ');
    EXPECT_TRUE(LoadBoardFromPath(write("limit.rle", atLimit), TBoardFormat::Rle, std::nullopt, *board));
}

} // namespace
