/*
 * Tests the single-byte text conversion between UTF-8 and the code page named by an environment
 * variable. Code page 1252 is used when the variable is unset, unreadable or names a multi-byte
 * page, and characters with no byte in the page become "?".
 */
#include "platform/TextCodec.h"

#include "support/ScopedEnvironment.h"

#include <gtest/gtest.h>

using namespace zel;

namespace {

class TextCodecTest : public ::testing::Test {
protected:
    // Unsetting the variable makes each test start from the default code page.
    void SetUp() override { m_env.Unset("ZELMON_CODEPAGE"); }
    zeltest::ScopedEnvironment m_env;
};

TEST_F(TextCodecTest, EveryByteSurvivesTheRoundTrip)
{
    for (const char* codePage : {"1252", "1250", "1251", "1253"}) {
        SCOPED_TRACE(codePage);
        m_env.Set("ZELMON_CODEPAGE", codePage);
        std::string all;
        for (int b = 0; b < 256; ++b)
            all += static_cast<char>(b);
        EXPECT_EQ(codec::FromUtf8(codec::ToUtf8(all)), all);
    }
}

TEST_F(TextCodecTest, ConvertsWindows1252ByDefault)
{
    EXPECT_EQ(codec::CodePage(), 1252);
    EXPECT_EQ(codec::ToUtf8("Ma\xDF \x80 \xE9"), "Maß € é");
    EXPECT_EQ(codec::FromUtf8("Maß € é"), "Ma\xDF \x80 \xE9");
    EXPECT_EQ(codec::FromUtf8("Ж 中 😀"), "? ? ?");
    // Each broken sequence gives one "?", and the byte after it is kept.
    EXPECT_EQ(codec::FromUtf8("a\xC3(b\xFF"), "a?(b?");  // broken UTF-8
}

TEST_F(TextCodecTest, OtherCodePagesAndUnusableSettings)
{
    m_env.Set("ZELMON_CODEPAGE", "1251");
    EXPECT_EQ(codec::ToUtf8("\xC6"), "Ж");
    EXPECT_EQ(codec::FromUtf8("é"), "?");
    m_env.Set("ZELMON_CODEPAGE", "nonsense");
    EXPECT_EQ(codec::CodePage(), 1252);
    m_env.Set("ZELMON_CODEPAGE", "932");  // multi-byte: not supported, falls back
    EXPECT_EQ(codec::CodePage(), 1252);
}

TEST_F(TextCodecTest, UpperCaseFollowsTheCodePageNotTheLocale)
{
    m_env.Set("LC_ALL", "C");
    // ß and µ have no single upper-case form in 1252 and ж is outside it, so all three stay as
    // they are.
    EXPECT_EQ(codec::UpperCase("bohrung é ÿ œ ß µ ж"), "BOHRUNG É Ÿ Œ ß µ ж");
    m_env.Set("ZELMON_CODEPAGE", "1251");
    EXPECT_EQ(codec::UpperCase("é ж"), "é Ж");
}

} // namespace
