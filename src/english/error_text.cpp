// SPDX-License-Identifier: GPL-3.0-or-later
#include "english/error_text.h"

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstring>

#include "runtime/utf8_text.h"
#include "storage/pattern_builder.h"

namespace {

const char* const kKeepsOnlyThree = "each count can only be birth, keep or death";

std::string NeighbourhoodName(const std::string& letter) {
    if (letter == "h" || letter == "H") return "the hexagonal neighbourhood";
    if (letter == "v" || letter == "V") return "the von Neumann neighbourhood";
    return "a larger than life neighbourhood";
}

std::string ForeignTopologyName(const std::string& detail) {
    switch (ForeignTopologyOf(detail)) {
    case TForeignTopology::PlaneOfOtherSize:
        return "a bounded plane of another size";
    case TForeignTopology::TorusOfOtherSize:
        return "a torus of another size";
    case TForeignTopology::ShiftedTorus:
        return "a torus with a shift";
    case TForeignTopology::KleinBottle:
        return "a Klein bottle";
    case TForeignTopology::CrossSurface:
        return "a cross-surface";
    case TForeignTopology::Sphere:
        return "a sphere";
    case TForeignTopology::Unknown:
        break;
    }
    return "no topology Golly knows";
}

// A pattern's side as the file asks for it; the reader counts no further than its limit.
std::string PatternSize(std::int64_t side) {
    return std::to_string(side) + (side >= TPatternBuilder::kLimit ? " or more" : "");
}

// Characters that show as nothing, or move the text around them, in a terminal.
bool IsHiddenCharacter(char32_t c) {
    return c < 0xA0 || c == 0xAD || c == 0x61C || c == 0x180E || (c >= 0x200B && c <= 0x200F) ||
           (c >= 0x2028 && c <= 0x202E) || (c >= 0x2060 && c <= 0x206F) || c == 0xFEFF ||
           (c >= 0xFFF9 && c <= 0xFFFB) || (c >= 0xE0000 && c <= 0xE007F);
}

// A rule as typed, which may hold any character: the printable ones as they
// are ("１" of a full-width "１８４６７"), everything else as EscapeCharacters
// writes it.
std::string ReadableCharacters(const std::string& text) {
    std::string out;
    for (std::size_t at = 0; at < text.size();) {
        const std::size_t length = Utf8SequenceLength(text, at);
        char32_t c = length > 1 ? static_cast<unsigned char>(text[at]) & (0x7F >> length) : 0;
        for (std::size_t i = 1; i < length; ++i) c = (c << 6) | (static_cast<unsigned char>(text[at + i]) & 0x3F);
        const std::size_t taken = std::max<std::size_t>(length, 1);
        out += length > 1 && !IsHiddenCharacter(c) ? text.substr(at, taken) : EscapeCharacters(text.substr(at, taken));
        at += taken;
    }
    return out;
}

// Built up in place: GCC 12 warns of an overlap in "'" + text + "'".
std::string InQuotes(const std::string& shown) {
    std::string quoted(1, '\'');
    quoted += shown;
    quoted += '\'';
    return quoted;
}

std::string LinePrefix(const TPatternError& error) {
    if (error.line <= 0) return {};
    std::string prefix = "line " + std::to_string(error.line);
    if (error.column > 0) prefix += ", column " + std::to_string(error.column);
    return prefix + ": ";
}

// What the rows of a pattern in `format` are written with.
std::string CellsHint(TPatternFormat format) {
    switch (format) {
    case TPatternFormat::Rle:
        return "RLE runs are b, o and $ with counts, ending in !";
    case TPatternFormat::Plaintext:
        return "plaintext rows hold '.' for dead and 'O' or '*' for live cells";
    }
    return {}; // not reached: the switch names every format
}

} // namespace

std::string EscapeCharacters(const std::string& text) {
    std::string out;
    for (const char c : text) {
        const auto byte = static_cast<unsigned char>(c);
        if (byte >= 0x20 && byte < 0x7F) {
            out += c;
        } else {
            char escaped[8];
            std::snprintf(escaped, sizeof escaped, "\\x%02X", byte);
            out += escaped;
        }
    }
    return out;
}

std::string QuoteCharacters(const std::string& text) { return InQuotes(EscapeCharacters(text)); }

std::string DescribeRuleError(const TRuleError& error) {
    // The rule comes from a file or the command line: no control of it may
    // reach the terminal raw.
    const std::string rule = ReadableCharacters(error.rule);
    switch (error.code) {
    case TRuleErrorCode::Empty:
        return "the rule is empty; write it in B/S notation, such as B3/S23";
    case TRuleErrorCode::UnknownName:
        return rule + ": no rule of that name is known here; write it in B/S notation, such as B3/S23";
    case TRuleErrorCode::Syntax:
        if (error.detail.empty()) {
            return rule + ": the rule ends too soon; write it in B/S notation, such as B3/S23";
        }
        return rule + ": unexpected " + InQuotes(ReadableCharacters(error.detail)) + " at character " +
               std::to_string(error.position + 1) + "; write the rule in B/S notation, such as B3/S23";
    case TRuleErrorCode::CountOutOfRange:
        return rule + ": " + std::to_string(error.count) + " is not a neighbour count; counts go from 0 to 8";
    case TRuleErrorCode::BirthWithoutSurvival:
        // A name comes with its notation: "Seeds (B2/S): …".
        return rule + (error.detail.empty() ? "" : " (" + error.detail + ")") + ": a cell is born on " +
               std::to_string(error.count) + " but does not survive on " + std::to_string(error.count) + "; " +
               kKeepsOnlyThree;
    case TRuleErrorCode::NonTotalistic:
        return rule + ": a non-totalistic rule (the letters " + QuoteCharacters(error.detail) +
               ") looks at where the neighbours are, not only how many; " + kKeepsOnlyThree;
    case TRuleErrorCode::Generations:
        return rule +
               ": a Generations rule has cells of more than two states; the board's cells are only alive or dead";
    case TRuleErrorCode::Neighbourhood:
        return rule + ": " + NeighbourhoodName(error.detail) +
               " cannot be expressed; the board counts the eight cells around each cell";
    case TRuleErrorCode::Topology:
        return rule + ": the topology " + QuoteCharacters(error.detail) + " (" + ForeignTopologyName(error.detail) +
               ") cannot be expressed; the board is a bounded 96 x 96 plane (:P96,96) or a 96 x 96 torus (:T96,96)";
    case TRuleErrorCode::NumberOutOfRange:
        return rule + ": rule numbers go from 0 to 19682; nine digits are the codes, such as 221022222";
    case TRuleErrorCode::CodeOutOfRange:
        return rule + ": digit " + std::to_string(error.count + 1) + " (count " + std::to_string(error.count) +
               ") is " + error.detail + "; each of the nine codes is 0 (birth), 1 (keep) or 2 (death)";
    }
    return rule + ": the rule cannot be expressed";
}

std::string DescribeRuleOptionError(const std::string& option, const TRuleError& error) {
    // Every other description starts with the rule and its colon.
    return option + (error.code == TRuleErrorCode::Empty ? ": " : " ") + DescribeRuleError(error);
}

std::string DescribePatternError(const TPatternError& error, TPatternFormat format) {
    const std::string at = LinePrefix(error);
    switch (error.code) {
    case TPatternErrorCode::NoPattern:
        return "no pattern: there is no header, row or cell in it";
    case TPatternErrorCode::BadHeader:
        return at + "the header " + QuoteCharacters(error.text) +
               " does not read as \"x = WIDTH, y = HEIGHT, rule = RULE\"";
    case TPatternErrorCode::UnexpectedCharacter:
        return at + "unexpected " + QuoteCharacters(error.text) + "; " + CellsHint(format);
    case TPatternErrorCode::MultiState:
        return at + QuoteCharacters(error.text) + " is a cell in state " + std::to_string(error.state) +
               " of a multi-state pattern; the board's cells are only dead (b or .) or alive (o or A)";
    case TPatternErrorCode::BadExtendedLine:
        return at + "the #CXRLE item " + QuoteCharacters(error.text) + " does not read as Pos=X,Y or Gen=G";
    case TPatternErrorCode::GenerationOutOfRange:
        return at + "generation " + EscapeCharacters(error.text) +
               " is beyond the generation counter, which goes from -2147483648 to 2147483647";
    case TPatternErrorCode::TooLarge:
        return "the pattern is " + PatternSize(error.width) + " x " + PatternSize(error.height) +
               " cells; the board holds at most 96 x 96";
    case TPatternErrorCode::BadRule:
        return at + DescribeRuleError(error.rule);
    }
    return at + "not a pattern";
}

std::string DescribeLoadError(const TLoadError& error, TBoardFormat format) {
    switch (error.code) {
    case TLoadErrorCode::NotRegularFile:
        return "not a regular file";
    case TLoadErrorCode::Unreadable:
        return std::strerror(error.hostError != 0 ? error.hostError : EIO);
    case TLoadErrorCode::TooLarge:
        return "larger than " + std::to_string(kMaxBoardInputBytes / (1024 * 1024)) +
               " MiB, far more than any board or pattern it could hold";
    case TLoadErrorCode::WrongSize:
        return "not a board file: a board file is exactly " + std::to_string(kBoardStateBytes) +
               " bytes long, this is " + std::to_string(error.size);
    case TLoadErrorCode::BadPattern:
        return DescribePatternError(error.pattern, BoardFormatRow(format).pattern.value_or(TPatternFormat::Rle));
    }
    return "cannot be read";
}

std::string DescribeInOutError(const EInOutError& error) {
    switch (error.ErrorCode()) {
    case EInOutError::kFileNotFound:
        return "no such file or folder";
    case EInOutError::kAccessDenied:
        return "access denied";
    case EInOutError::kDiskFull:
        return "the disk is full";
    default:
        return std::strerror(error.ErrorCode());
    }
}
