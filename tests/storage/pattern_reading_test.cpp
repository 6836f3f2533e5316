// SPDX-License-Identifier: GPL-3.0-or-later
#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <utility>
#include <vector>

#include "storage/pattern.h"
#include "storage/pattern_builder.h"
#include "storage/pattern_reader.h"
#include "storage/pattern_rule.h"

namespace {

using Rows = std::vector<std::string>;

// The pattern's box as plaintext rows, 'O' alive and '.' dead.
Rows BoxRows(const TPattern& pattern) {
    Rows rows;
    // A box of height 0 gives no rows at all, which is what the empty pattern's {} is compared
    // with.
    for (std::int32_t y = 0; y < pattern.height; ++y) {
        std::string row;
        for (std::int32_t x = 0; x < pattern.width; ++x) row += pattern.IsAlive(x, y) ? 'O' : '.';
        rows.push_back(row);
    }
    return rows;
}

// The expected box includes dead margins the header declares, so "x = 5" with two live cells is
// "OO..." and not "OO".
struct Accepted {
    const char* name;
    TPatternFormat format;
    std::string text;
    Rows box;
};

constexpr auto kRle = TPatternFormat::Rle;
constexpr auto kPlain = TPatternFormat::Plaintext;
const Rows kGlider = {".O.", "..O", "OOO"};

// The format is passed in, so these cases test the readers and not the detection. A count before $
// moves down that many rows: o3$bo! goes from row 0 to row 3 and leaves two empty rows between.
// The header's box is a minimum: cells beyond it widen the box, while a larger declared box stays
// as it is.
TEST(ReadPattern, AcceptsWhatRealFilesHold) {
    const std::vector<Accepted> cases = {
        {"comment lines of every kind", kRle,
         "#N Glider\n#O someone\n#C The smallest spaceship.\n#c lower case\n#P 0 0\n#R 1 1\n"
         "x = 3, y = 3, rule = B3/S23\nbo$2bo$3o!\n",
         kGlider},
        {"header without rule", kRle, "x = 3, y = 3\nbo$2bo$3o!\n", kGlider},
        {"counts before $ make empty rows", kRle, "x = 2, y = 4\no3$bo!", {"O.", "..", "..", ".O"}},
        {"blank lines and CRLF", kRle, "\r\nx = 3, y = 3\r\n\r\nbo$\r\n\r\n2bo$3o!\r\n", kGlider},
        {"old Mac line ends", kRle, "x = 3, y = 3\rbo$2bo$\r3o!\r", kGlider},
        {"text after the end", kRle, "x = 3, y = 3\nbo$2bo$3o! and more\n3o$3o$3o!\nx = 9\n", kGlider},
        {"comments inside the data", kRle, "x = 3, y = 3\nbo$\n#C between rows\n2bo$3o!", kGlider},
        {"blanks between runs and a count apart from its tag", kRle, "x = 3, y = 3\nb o $ 2 b o $\n3\no !", kGlider},
        {"no end mark", kRle, "x = 3, y = 3\nbo$2bo$3o", kGlider},
        {"no header at all", kRle, "bo$2bo$3o!", kGlider},
        {"header without spaces", kRle, "x=3,y=3,rule=B3/S23\nbo$2bo$3o!", kGlider},
        {"header with odd spacing", kRle, "x = 3 ,y=  3 , rule =b3s23\nbo$2bo$3o!", kGlider},
        {"header over two lines", kRle, "x = 3, y = 3,\nrule = B3/S23\nbo$2bo$3o!", kGlider},
        {"header over lines with a blank between", kRle, "x = 3,\n\n y = 3,\nrule = B3/S23\nbo$2bo$3o!", kGlider},
        {"header ending in a comma before the data", kRle, "x = 3, y = 3,\nbo$2bo$3o!", kGlider},
        {"header ending in a comma before a comment", kRle, "x = 3, y = 3,\n#C x=1\nbo$2bo$3o!", kGlider},
        {"header with items of other programs", kRle, "x = 3, y = 3, z = 1, rule = B3/S23\nbo$2bo$3o!", kGlider},
        {"multi-state letters for the two states", kRle, "x = 3, y = 3, rule = B3/S23\n.A$2.A$3A!", kGlider},
        {"x and y are live cells, z with its count is nothing", kRle, "x = 3, y = 3\nbx$2by$o2zyzo!", kGlider},
        {"trailing dead cells widen nothing but the header", kRle, "x = 5, y = 1\n2o3b!", {"OO..."}},
        {"cells beyond the header's box grow it", kRle, "x = 1, y = 1\n3o$o!", {"OOO", "O.."}},
        {"a box wider than its cells", kRle, "x = 6, y = 2\no!", {"O.....", "......"}},
        {"an empty pattern", kRle, "x = 0, y = 0, rule = B3/S23\n!", {}},
        {"a byte order mark", kRle, "\xEF\xBB\xBFx = 3, y = 3\nbo$2bo$3o!", kGlider},
        {"the whole board", kRle, "x = 96, y = 96\n96o95$95bo!", {}},
        {"plaintext with a name", kPlain, "!Name: Glider\n!\n.O.\n..O\nOOO\n", kGlider},
        {"plaintext with stars", kPlain, ".*.\n..*\n***\n", kGlider},
        {"plaintext blank lines around and inside", kPlain, "!Name: x\n\n.O\n\nOO\n\n\n", {".O", "..", "OO"}},
        {"plaintext comment between rows", kPlain, ".O.\n!between\n..O\nOOO", kGlider},
        {"plaintext CRLF and trailing blanks", kPlain, ".O. \r\n..O\t\r\nOOO  \r\n", kGlider},
        {"plaintext rows of different lengths", kPlain, ".O\n..O\nOOO\n", kGlider},
        {"plaintext rows of dots only", kPlain, "...\n...\n", {"...", "..."}},
    };
    for (const Accepted& c : cases) {
        const auto pattern = ReadPattern(c.text, c.format);
        // ASSERT ends the test here, because the lines below dereference the pattern.
        ASSERT_TRUE(pattern) << c.name << ": error code " << static_cast<int>(pattern.error().code) << " line "
                             << pattern.error().line;
        // This case leaves its box empty in the table and is checked by numbers, so it must skip
        // the row comparison. 96o fills row 0, 95$ moves to row 95, and 95bo sets the cell at x
        // 95: 96 + 1 = 97 live cells.
        if (std::string(c.name) == "the whole board") {
            EXPECT_EQ(pattern->width, 96);
            EXPECT_EQ(pattern->height, 96);
            EXPECT_EQ(pattern->cells.count(), 97u);
            EXPECT_TRUE(pattern->IsAlive(95, 95));
            continue;
        }
        EXPECT_EQ(BoxRows(*pattern), c.box) << c.name;
    }
}

// Lines and columns count from 1, and 0 means that there is none to name: a text without a pattern
// has neither, and a bad header or #CXRLE line has a line only.
struct Refused {
    const char* name;
    TPatternFormat format;
    std::string text;
    TPatternErrorCode code;
    std::int32_t line;
    std::int32_t column;
};

TEST(ReadPattern, RefusesWhatTheBoardCannotHoldAndSaysWhere) {
    using Code = TPatternErrorCode;
    const std::vector<Refused> cases = {
        {"empty text", kRle, "", Code::NoPattern, 0, 0},
        {"comments only", kRle, "#N nothing\n#C here\n\n", Code::NoPattern, 0, 0},
        {"plaintext comments only", kPlain, "!Name: nothing\n\n", Code::NoPattern, 0, 0},
        {"a cell in state 2", kRle, "x = 3, y = 1\n\nAB.!", Code::MultiState, 3, 2},
        {"a cell in state 25", kRle, "x = 3, y = 1\no.pA!", Code::MultiState, 2, 3},
        {"an unknown letter", kRle, "#C fine\nx = 3, y = 1\n2ok!", Code::UnexpectedCharacter, 3, 3},
        {"a header that does not read", kRle, "x = three, y = 1\no!", Code::BadHeader, 1, 0},
        {"a negative width", kRle, "x = -3, y = 1\no!", Code::BadHeader, 1, 0},
        {"a position that does not read", kRle, "#CXRLE Pos=a,b\nx = 1, y = 1\no!", Code::BadExtendedLine, 1, 0},
        {"a generation beyond the counter", kRle, "#CXRLE Gen=3480106827776\nx = 1, y = 1\no!",
         Code::GenerationOutOfRange, 1, 0},
        {"a plaintext cell that is neither", kPlain, "!x\n.O.\n.X.\n", Code::UnexpectedCharacter, 3, 2},
        {"lower-case o in plaintext", kPlain, ".o.\n", Code::UnexpectedCharacter, 1, 2},
        {"binary data", kRle, std::string("\x00\x01\x02", 3), Code::UnexpectedCharacter, 1, 1},
    };
    for (const Refused& c : cases) {
        const auto pattern = ReadPattern(c.text, c.format);
        // The error may be read only when there is no pattern, so an accepted text has to stop the
        // test first.
        ASSERT_FALSE(pattern) << c.name;
        EXPECT_EQ(pattern.error().code, c.code) << c.name;
        EXPECT_EQ(pattern.error().line, c.line) << c.name;
        EXPECT_EQ(pattern.error().column, c.column) << c.name;
    }
}

// The size reported is that of the whole pattern, not the point where it left the board. After o,
// 99999999999$ leads to the row of that index, and one more cell there makes the height
// 100000000000. In 2o$97o! the header's width of 2 gives way to the 97 cells of the second row. A
// count of thirty nines does not fit 64 bits, so the expected width is the builder's limit.
TEST(ReadPattern, RefusesABoxBeyondTheBoardNamingItsSize) {
    struct Case {
        std::string text;
        TPatternFormat format;
        // 64 bits wide, because sizes such as 5000000000 must come back whole in the error.
        std::int64_t width;
        std::int64_t height;
    };
    const std::vector<Case> cases = {
        {"x = 200, y = 50\no!", kRle, 200, 50},
        {"x = 96, y = 97\no!", kRle, 96, 97},
        {"x = 2, y = 2\n2o$97o!", kRle, 97, 2}, // the cells, not the header, go too far
        // The size asked for, far past the board and past 32 bits.
        {"x = 1, y = 1\no99999999999$o!", kRle, 1, 100000000000},
        {"99999999999o!", kRle, 99999999999, 1},
        {"x = 5000000000, y = 3\no!", kRle, 5000000000, 3},
        // Past any size a file could mean, counted up to the reader's limit.
        {std::string(30, '9') + "o!", kRle, TPatternBuilder::kLimit, 1},
        {std::string(97, '.') + "\n", kPlain, 97, 1},
    };
    for (const Case& c : cases) {
        const auto pattern = ReadPattern(c.text, c.format);
        ASSERT_FALSE(pattern) << c.text;
        EXPECT_EQ(pattern.error().code, TPatternErrorCode::TooLarge) << c.text;
        EXPECT_EQ(pattern.error().width, c.width) << c.text;
        EXPECT_EQ(pattern.error().height, c.height) << c.text;
    }
}

// Pos and Gen may be negative, and an unknown item such as Other=1 is passed over without an
// error. Pos is stored as written: fitting it to the board is left to the placement, so -20
// survives the reading.
TEST(ReadPattern, TakesPositionGenerationAndRuleFromTheFile) {
    const auto pattern = ReadPattern("#CXRLE Pos=10,-20 Gen=-7 Other=1\nx = 1, y = 1, rule = B3/S23:P96,96\no!", kRle);
    ASSERT_TRUE(pattern);
    ASSERT_TRUE(pattern->position);
    EXPECT_EQ(pattern->position->x, 10);
    EXPECT_EQ(pattern->position->y, -20);
    EXPECT_EQ(pattern->generation, -7);
    EXPECT_EQ(pattern->rule, "B3/S23:P96,96"); // the rule runs to the end, commas and all
    EXPECT_EQ(pattern->ruleLine, 2);

    // A comma ending the header is no part of the rule, as in Golly.
    const std::pair<const char*, const char*> commas[] = {
        {"x = 3, y = 3, rule = B3/S23:P96,96,\nbo$2bo$3o!", "B3/S23:P96,96"},
        {"x = 3, y = 3, rule = B36/S236 , \nbo$2bo$3o!", "B36/S236"},
        {"x = 3, y = 3,\nrule = B3/S23,\r\nbo$2bo$3o!", "B3/S23"},
    };
    // Only the comma at the end goes, with the blanks around it; the one inside P96,96 belongs to
    // the rule.
    for (const auto& [text, rule] : commas) {
        const auto comma = ReadPattern(text, kRle);
        ASSERT_TRUE(comma) << text;
        EXPECT_EQ(comma->rule, rule) << text;
        // The box is checked as well, because a header ending in a comma may continue on the next
        // line, and the reader must not take the first data line for more header.
        EXPECT_EQ(BoxRows(*comma), kGlider) << text;
    }

    // XLife's rule line counts where the header names no rule.
    const auto xlife = ReadPattern("#r 23/36\nx = 1, y = 1\no!", kRle);
    ASSERT_TRUE(xlife);
    EXPECT_EQ(xlife->rule, "23/36");
    EXPECT_EQ(xlife->ruleLine, 1);
    // The header's rule wins even though the #r line comes first.
    const auto both = ReadPattern("#r 23/36\nx = 1, y = 1, rule = B3/S23\no!", kRle);
    ASSERT_TRUE(both);
    EXPECT_EQ(both->rule, "B3/S23");

    const auto plain = ReadPattern(".O\n", kPlain);
    ASSERT_TRUE(plain);
    // Plaintext here carries no position, generation or rule, so the fields keep their empty
    // values: no position, 0 and an empty string.
    EXPECT_FALSE(plain->position);
    EXPECT_EQ(plain->generation, 0);
    EXPECT_EQ(plain->rule, "");
}

// Reading and rule checking are separate steps: ReadPattern keeps the rule as text, and
// PatternRule turns it into a table or an error. A caller therefore has to check both results
// before using the cells with their rule.
TEST(PatternRule, NoRuleMeansLifeAndARefusedRuleNamesItsLine) {
    const auto none = ReadPattern("x = 1, y = 1\no!", kRle);
    ASSERT_TRUE(none);
    const auto life = PatternRule(*none);
    ASSERT_TRUE(life);
    EXPECT_EQ(*life, kDefaultRules);

    const auto highLife = ReadPattern("#N HighLife replicator\nx = 1, y = 1, rule = B36/S23\no!", kRle);
    ASSERT_TRUE(highLife); // the cells read; only the rule is refused
    const auto refused = PatternRule(*highLife);
    ASSERT_FALSE(refused);
    EXPECT_EQ(refused.error().code, TPatternErrorCode::BadRule);
    EXPECT_EQ(refused.error().line, 2);
    // In B36/S23 the count 3 stands in both lists, but 6 is a birth without a survival, so 6 is
    // the count reported. B36/S236 would have 6 in both.
    EXPECT_EQ(refused.error().rule.code, TRuleErrorCode::BirthWithoutSurvival);
    EXPECT_EQ(refused.error().rule.count, 6);
}

// Leading blank lines do not decide the format; a line of !, dots, O or stars does. Text that fits
// neither goes to RLE, so detection itself has no failure to report.
TEST(DetectPatternFormat, TellsPlaintextFromRle) {
    EXPECT_EQ(DetectPatternFormat("!Name: Glider\n.O.\n"), kPlain);
    EXPECT_EQ(DetectPatternFormat("\n\n.O.\n..O\nOOO\n"), kPlain);
    EXPECT_EQ(DetectPatternFormat("**\n**\n"), kPlain);
    EXPECT_EQ(DetectPatternFormat("#N Glider\nx = 3, y = 3\nbo$2bo$3o!"), kRle);
    EXPECT_EQ(DetectPatternFormat("bo$2bo$3o!"), kRle);
    EXPECT_EQ(DetectPatternFormat("hello"), kRle); // and the RLE reader says what is wrong
    // Called without a format, so ReadPattern has to detect it. The first line holds only blanks
    // and must neither hide the plaintext nor add an empty row above the glider.
    const auto pasted = ReadPattern("  \r\n.O.\r\n..O\r\nOOO\r\n");
    ASSERT_TRUE(pasted);
    EXPECT_EQ(BoxRows(*pasted), kGlider);
}

} // namespace
