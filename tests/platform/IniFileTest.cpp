/*
 * Pins down the profile-file rules of ReadIniString and WriteIniString against files written byte
 * for byte in a temporary folder. Reads are checked for case-insensitive names, trimming, quote
 * stripping, first match winning, a 4095-character cap and code-page conversion. Writes are
 * checked for touching only the line they must, keeping the file mode, and refusing input that
 * would change how the file parses. The last test covers a UTF-8 file and a UTF-16 file.
 */
#include "platform/IniFile.h"
#include "platform/modUtilities.h"

#include "support/ScopedEnvironment.h"
#include "support/TestSupport.h"

#include <gtest/gtest.h>

#include <sys/stat.h>

using namespace zel;

namespace {

class IniFileTest : public ::testing::Test {
protected:
    // With ZELMON_CODEPAGE unset, the high bytes such as \xE4 and \xE9 in these files are expected
    // back in UTF-8 as ä and é.
    void SetUp() override { m_env.Unset("ZELMON_CODEPAGE"); }
    std::string File(const std::string& name) const { return (m_temp / name).string(); }

    zeltest::TempDir m_temp;
    zeltest::ScopedEnvironment m_env;
};

TEST_F(IniFileTest, ReadFollowsTheProfileRules)
{
    const std::string file = File("part.ini");
    // Mixes CRLF and LF endings, a tab and blanks before keys, a duplicate Name, and a section
    // header padded inside and outside its brackets.
    zeltest::WriteBytes(file, "; part program settings\r\n"
                              "[Part]\r\n"
                              "Name = Bracket 7 \r\n"
                              "\tQuoted=\"  spaced  \"\r\n"
                              "Single='x'\n"
                              "Inner=a\"b\"\r\n"
                              "Lone=\"\r\n"
                              "Twice=\"\"x\"\"\r\n"
                              "Name=second\r\n"
                              "Flag\r\n"
                              "Equals=a=b\r\n"
                              " [ SlideShow ] \r\n"
                              "File=C:\\Shows\\Br\xE4""cket.txt\r\n"
                              "[Empty]\r\n"
                              "Key=\r\n");
    // Section and key names match in any case, and blanks around key and value are dropped. One
    // pair of matching quotes, double or single, is removed from a value that starts and ends with
    // them, so ""x"" reads as "x" while a lone quote or a"b" stays as written. The first Name wins
    // over the later one, a line without = reads as empty, the value runs on after the first =,
    // and File under Part is empty because it belongs to SlideShow.
    const struct {
        const char* section;
        const char* key;
        const char* value;
    } cases[] = {
        {"part", "NAME", "Bracket 7"},
        {"Part", "quoted", "  spaced  "},
        {"Part", "Single", "x"},
        {"Part", "Inner", "a\"b\""},
        {"Part", "Lone", "\""},
        {"Part", "Twice", "\"x\""},
        {"Part", "Flag", ""},
        {"Part", "Equals", "a=b"},
        {"SLIDESHOW", "file", "C:\\Shows\\Bräcket.txt"},
        {"Empty", "Key", ""},
        {"Part", "File", ""},
        {"Missing", "Name", ""},
        {"Part", "Missing", ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.section) + "/" + c.key);
        EXPECT_EQ(ReadIniString(file, c.section, c.key), c.value);
    }
    // A missing file reads as an empty string, the same as a missing key.
    EXPECT_EQ(ReadIniString(File("missing.ini"), "Part", "Name"), "");
}

TEST_F(IniFileTest, ReadReturnsAtMost4095Characters)
{
    const std::string file = File("long.ini");
    // 4000 ASCII bytes, then 1000 é, each a single byte in the code page.
    zeltest::WriteBytes(file, "[S]\r\nK=" + std::string(4000, 'a') + std::string(1000, '\xE9') + "\r\n");
    const std::string value = ReadIniString(file, "S", "K");
    // The cap counts code-page characters: 4000 a plus 95 é is 4095, which comes back as 4190
    // bytes of UTF-8.
    EXPECT_EQ(value, std::string(4000, 'a') + [] {
        std::string accents;
        for (int i = 0; i < 95; ++i)
            accents += "é";
        return accents;
    }());
}

TEST_F(IniFileTest, WriteChangesOnlyTheLineItMust)
{
    const std::string file = File("part.ini");
    // The last section uses an LF ending and its final line has no line break; the X value holds
    // control and high bytes that must survive the rewrite.
    const std::string before = "; comment stays\r\n"
                               "[Part]\r\n"
                               "NAME = old\r\n"
                               "\r\n"
                               "[SlideShow]\r\n"
                               "Other=1\r\n"
                               "\r\n"
                               "[Last]\n"
                               "X=binary \x01\x7F\xFF bytes";
    zeltest::WriteBytes(file, before);
    ::chmod(file.c_str(), 0600);

    // A nonzero result means the value was written; ä goes into the file as the code-page byte
    // \xE4.
    EXPECT_NE(WriteIniString(file, "part", "Name", "Bräcket"), 0);
    EXPECT_NE(WriteIniString(file, "SLIDESHOW", "File", "C:\\a.txt"), 0);
    EXPECT_NE(WriteIniString(file, "Last", "Y", "2"), 0);
    EXPECT_NE(WriteIniString(file, "New", "Key", "v"), 0);
    // NAME keeps its spelling and the blank before =, File lands after Other=1 above the blank
    // line that ends its section, the unterminated last line gets CRLF before Y=2, and the new
    // section goes at the end.
    EXPECT_EQ(zeltest::ReadBytes(file), "; comment stays\r\n"
                                        "[Part]\r\n"
                                        "NAME =Br\xE4""cket\r\n"
                                        "\r\n"
                                        "[SlideShow]\r\n"
                                        "Other=1\r\n"
                                        "File=C:\\a.txt\r\n"
                                        "\r\n"
                                        "[Last]\n"
                                        "X=binary \x01\x7F\xFF bytes\r\n"
                                        "Y=2\r\n"
                                        "[New]\r\n"
                                        "Key=v\r\n");
    EXPECT_EQ(ReadIniString(file, "Part", "Name"), "Bräcket");
    struct stat info {};
    ::stat(file.c_str(), &info);
    // The rewritten file keeps its 0600 mode.
    EXPECT_EQ(info.st_mode & 0777, 0600u);
}

TEST_F(IniFileTest, WriteCreatesTheFileAndRefusesWhatWouldBreakIt)
{
    const std::string file = File("new.ini");
    // A missing file is created holding just the section and the key, with CRLF endings.
    EXPECT_NE(WriteIniString(file, "SlideShow", "File", "x.txt"), 0);
    EXPECT_EQ(zeltest::ReadBytes(file), "[SlideShow]\r\nFile=x.txt\r\n");

    const struct {
        const char* name;
        const char* section;
        const char* key;
        const char* value;
    } refused[] = {
        {"line break in value", "S", "K", "a\r\nb=c"},
        {"line break in key", "S", "K\nX", "v"},
        {"bracket in section", "S]", "K", "v"},
        {"equals in key", "S", "K=X", "v"},
        {"empty key", "S", "  ", "v"},
    };
    for (const auto& r : refused) {
        SCOPED_TRACE(r.name);
        EXPECT_EQ(WriteIniString(file, r.section, r.key, r.value), 0);
    }
    EXPECT_EQ(zeltest::ReadBytes(file), "[SlideShow]\r\nFile=x.txt\r\n");
    // A missing folder is not created; the write reports 0.
    EXPECT_EQ(WriteIniString(File("no/such/folder.ini"), "S", "K", "v"), 0);
}

TEST_F(IniFileTest, UnicodeFiles)
{
    const std::string utf8 = File("utf8.ini");
    // The UTF-8 byte-order mark makes the file read as UTF-8, so Ж, which the code page lacks,
    // survives.
    zeltest::WriteBytes(utf8, "\xEF\xBB\xBF[Teil]\r\nName=Maß Ж\r\n");
    EXPECT_EQ(ReadIniString(utf8, "TEIL", "Name"), "Maß Ж");
    EXPECT_NE(WriteIniString(utf8, "Teil", "Name", "Größe Ж"), 0);
    // The mark is kept and the new value is written in UTF-8, not in the code page.
    EXPECT_EQ(zeltest::ReadBytes(utf8), "\xEF\xBB\xBF[Teil]\r\nName=Größe Ж\r\n");

    // UTF-16 is not written by this layer: refused, untouched.
    const std::string utf16 = File("utf16.ini");
    // The length is given because the UTF-16 text contains zero bytes.
    const std::string bytes("\xFF\xFE[\0S\0]\0\r\0\n\0", 12);
    zeltest::WriteBytes(utf16, bytes);
    EXPECT_EQ(ReadIniString(utf16, "S", "K"), "");
    EXPECT_EQ(WriteIniString(utf16, "S", "K", "v"), 0);
    EXPECT_EQ(zeltest::ReadBytes(utf16), bytes);
}

} // namespace
