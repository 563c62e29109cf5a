/*
 * Checks the line grammar of BlockParser by giving it bytes through OpenBytes, or a file through
 * OpenFile, and pulling tokens with GetToken until TokenEndFile. After each token, Key/Value or
 * BlockType/BlockName and CurrentLine hold that token's data, so the Tokens helper snapshots them
 * into Seen records and whole streams can be compared at once. The tests pin the token numbers and
 * how keys, block types and names are split and upper-cased. They also cover how blank and comment
 * lines advance the line count, that end of file repeats, and which errors carry which source and
 * description.
 */
#include "document/BlockParser.h"

#include "support/TestSupport.h"
#include "platform/Error.h"
#include "platform/ErrorNumbers.h"
#include "platform/modStringRes.h"

#include <gtest/gtest.h>

#include <vector>

namespace zel {
namespace {

// One token as the parser reports it, for comparing whole streams at once.
struct Seen {
    // One of the four BlockParser token constants; it decides which accessor pair filled first and
    // second.
    int16_t token;
    std::string first;   // Key or BlockType
    std::string second;  // Value or BlockName
    // CurrentLine read right after the token: the physical line the token came from, or the last
    // line counted when the token is end of file.
    int32_t line;
    // Defaulted equality lets EXPECT_EQ compare single tokens as well as whole vectors.
    bool operator==(const Seen&) const = default;
};

// Gives gtest a readable form of a Seen, so a failed comparison prints the token, both strings and
// the line.
std::ostream& operator<<(std::ostream& out, const Seen& seen)
{
    return out << "{" << seen.token << ", '" << seen.first << "', '" << seen.second << "', line " << seen.line << "}";
}

// Drains a parser over the given bytes, taking only the accessor pair that matches each token.
// Other tokens record empty strings, so accessor values left over from earlier tokens never enter
// the comparison.
std::vector<Seen> Tokens(std::string bytes)
{
    BlockParser parser;
    parser.OpenBytes(std::move(bytes));
    std::vector<Seen> seen;
    for (;;) {
        const int16_t token = parser.GetToken();
        if (token == BlockParser::TokenKeyValue)
            seen.push_back({token, parser.Key(), parser.Value(), parser.CurrentLine()});
        else if (token == BlockParser::TokenStartBlock)
            seen.push_back({token, parser.BlockType(), parser.BlockName(), parser.CurrentLine()});
        else
            seen.push_back({token, "", "", parser.CurrentLine()});
        // The end-of-file token is pushed before returning, so every result ends with it, and its
        // line shows how many lines were counted.
        if (token == BlockParser::TokenEndFile)
            return seen;
    }
}

// Short names keep each case-table row on one line.
constexpr int16_t kStart = BlockParser::TokenStartBlock;
constexpr int16_t kEnd = BlockParser::TokenEndBlock;
constexpr int16_t kKey = BlockParser::TokenKeyValue;
constexpr int16_t kEof = BlockParser::TokenEndFile;

// Pins the numeric values, since callers and these tests compare tokens as plain int16_t.
TEST(BlockParserTest, TokenConstantsKeepTheirNumbers)
{
    EXPECT_EQ(BlockParser::TokenStartBlock, 0);
    EXPECT_EQ(BlockParser::TokenEndBlock, 1);
    EXPECT_EQ(BlockParser::TokenKeyValue, 2);
    EXPECT_EQ(BlockParser::TokenEndFile, 3);
}

TEST(BlockParserTest, SingleLinesFollowTheGrammar)
{
    struct Case {
        const char* name;
        std::string line;
        Seen expected;
    };
    const Case cases[] = {
        {"tabs around equals", "key\t=\t some value", {kKey, "KEY", "some value", 1}},
        {"block with type and name", "Block  Slide   First Second", {kStart, "SLIDE", "First", 1}},
        {"block alone", "BLOCK", {kStart, "", "", 1}},
        {"block type only", "block icon", {kStart, "ICON", "", 1}},
        {"end in lower case", "end", {kEnd, "", "", 1}},
        {"empty key", "=5", {kKey, "", "5", 1}},
        {"empty value", "NAME=", {kKey, "NAME", "", 1}},
        {"value keeps later equals", "HELPFILE=a=b", {kKey, "HELPFILE", "a=b", 1}},
        {"equals wins over END", "END=1", {kKey, "END", "1", 1}},
        {"equals wins over BLOCK", "BLOCK A=B", {kKey, "BLOCK A", "B", 1}},
        {"no inline comment", "NAME=abc ; x", {kKey, "NAME", "abc ; x", 1}},
        {"tab inside value becomes a space", "NAME=a\tb", {kKey, "NAME", "a b", 1}},
        {"value keeps case, key upper", "Name=Top View", {kKey, "NAME", "Top View", 1}},
        {"indented by tabs", "\t\t\tFONTNAME=Courier New", {kKey, "FONTNAME", "Courier New", 1}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const auto seen = Tokens(c.line + "\r\n");
        ASSERT_EQ(seen.size(), 2u);
        EXPECT_EQ(seen[0], c.expected);
        EXPECT_EQ(seen[1].token, kEof);
    }
}

TEST(BlockParserTest, BlankAndCommentLinesAreCountedButYieldNothing)
{
    const auto seen = Tokens("\r\n; a comment\r\n   \r\n\t\r\n  ;x=1\r\n");
    ASSERT_EQ(seen.size(), 1u);
    EXPECT_EQ(seen[0], (Seen{kEof, "", "", 5}));
}

TEST(BlockParserTest, LineNumbersCountEveryPhysicalLineAndLoneLineFeeds)
{
    const auto seen = Tokens("BLOCK SlideShow\r\n; note\n\tNAME=Bracket\n\r\nEND");
    const std::vector<Seen> expected = {
        {kStart, "SLIDESHOW", "", 1},
        {kKey, "NAME", "Bracket", 3},
        {kEnd, "", "", 5},
        {kEof, "", "", 5},
    };
    EXPECT_EQ(seen, expected);
}

TEST(BlockParserTest, EndOfFileRepeatsAndKeepsLastValues)
{
    BlockParser parser;
    parser.OpenBytes("BLOCK Slide Top\r\nNAME=x\r\n");
    EXPECT_EQ(parser.GetToken(), kStart);
    EXPECT_EQ(parser.GetToken(), kKey);
    EXPECT_EQ(parser.GetToken(), kEof);
    // Asking again after end of file returns end of file again rather than throwing.
    EXPECT_EQ(parser.GetToken(), kEof);
    // The accessors still hold the last block and key/value seen, so callers may read them after
    // the stream ends.
    EXPECT_EQ(parser.BlockType(), "SLIDE");
    EXPECT_EQ(parser.BlockName(), "Top");
    EXPECT_EQ(parser.Key(), "NAME");
    EXPECT_EQ(parser.Value(), "x");
}

TEST(BlockParserTest, UnknownLineRaises5000WithItsLineNumber)
{
    for (const std::string bad : {"END X", "NAME", "BLOCKS Slide"}) {
        SCOPED_TRACE(bad);
        BlockParser parser;
        parser.OpenBytes("BLOCK SlideShow\r\n\r\n" + bad + "\r\nEND\r\n");
        EXPECT_EQ(parser.GetToken(), kStart);
        try {
            parser.GetToken();
            FAIL() << "no error";
        } catch (const Error& error) {
            EXPECT_EQ(error.Number(), err::kBlockSyntax);
            // GetToken errors name this source string; the description is resource 30045 formatted
            // with the line number as text.
            EXPECT_EQ(error.Source(), "BlockParse.GetToken");
            EXPECT_EQ(error.Description(), FormatResString(30045, {"3"}));
        }
        EXPECT_EQ(parser.CurrentLine(), 3);
        EXPECT_EQ(parser.GetToken(), kEnd);  // nothing beyond the bad line was consumed
    }
}

TEST(BlockParserTest, CodePageTextBecomesUtf8AndUpperCasesByItsLetters)
{
    // "clé=Tête" in Windows-1252.
    const auto seen = Tokens("cl\xE9=T\xEAte\r\nBLOCK r\xE9gion Caf\xE9\r\n");
    ASSERT_EQ(seen.size(), 3u);
    EXPECT_EQ(seen[0], (Seen{kKey, "CL\xC3\x89", "T\xC3\xAAte", 1}));
    EXPECT_EQ(seen[1], (Seen{kStart, "R\xC3\x89GION", "Caf\xC3\xA9", 2}));
}

TEST(BlockParserTest, OpenFileReadsFilesAndRefusesWriting)
{
    zeltest::TempDir dir;
    const auto file = dir / "show.txt";
    zeltest::WriteBytes(file, "BLOCK SlideShow\r\nEND\r\n");

    BlockParser parser;
    try {
        // Opening for writing is refused before anything is opened, so IsOpen stays false.
        parser.OpenFile(file.string(), true);
        FAIL() << "writing accepted";
    } catch (const Error& error) {
        EXPECT_EQ(error.Number(), err::kBlockSyntax);
        EXPECT_EQ(error.Source(), "BlockParser.Open");
        EXPECT_EQ(error.Description(), "Not implemented at this time");
    }
    EXPECT_FALSE(parser.IsOpen());

    parser.OpenFile(file.string(), false);
    EXPECT_TRUE(parser.IsOpen());
    // A fresh open starts the count at 0; the first GetToken moves it to 1.
    EXPECT_EQ(parser.CurrentLine(), 0);
    EXPECT_EQ(parser.GetToken(), kStart);
    EXPECT_EQ(parser.GetToken(), kEnd);
    EXPECT_EQ(parser.GetToken(), kEof);

    try {
        // A failed open after a successful one leaves the parser closed rather than still reading
        // the earlier file.
        parser.OpenFile((dir / "missing.txt").string(), false);
        FAIL() << "missing file opened";
    } catch (const Error& error) {
        EXPECT_EQ(error.Number(), err::kFileNotFound);
    }
    EXPECT_FALSE(parser.IsOpen());
}

} // namespace
} // namespace zel
