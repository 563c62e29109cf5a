/*
 * Tests the string, path and window helpers: reading bar-separated fields with defaults, combining
 * and trimming paths in either separator style, and keeping forms on a screen measured in twips.
 * It also covers sizing fonts by locale, and reading the locale and install directory from the
 * environment and settings.
 */
#include "platform/Error.h"
#include "platform/ErrorNumbers.h"
#include "platform/RegEntry.h"
#include "platform/Regional.h"
#include "platform/modUtilities.h"

#include "support/ScopedEnvironment.h"
#include "support/TestSupport.h"

#include <gtest/gtest.h>

using namespace zel;

namespace {

TEST(Utilities, GetFieldCountsBarsFromZero)
{
    const struct {
        const char* text;
        int16_t index;
        const char* expected;
    } cases[] = {
        {"a|b|c", 0, "a"}, {"a|b|c", 1, "b"}, {"a|b|c", 2, "c"}, {"a|b|c", 3, "def"},
        {"a||c", 1, "def"}, {"", 0, "def"},   {"a", 0, "a"},     {"a", 1, "def"},
        {"|b", 0, "def"},  {"a|", 1, "def"},  {"a|b", -1, "a"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.text) + " #" + std::to_string(c.index));
        // Fields count from zero. An empty field, a missing one or an empty text gives the
        // default, and -1 reads the first field.
        EXPECT_EQ(GetField(c.text, c.index, "def"), c.expected);
    }
}

TEST(Utilities, NumericFieldsFallBackToTheDefault)
{
    zeltest::ScopedEnvironment env;
    env.Set("ZELMON_DECIMAL", ".");
    // With the decimal point fixed to ".", fractions round half to even, so 12.5 gives 12 and 13.5
    // gives 14. 40000 does not fit 16 bits and gives the default.
    EXPECT_EQ(GetIntegerField("12.5", 0, 7), 12);
    EXPECT_EQ(GetIntegerField("13.5", 0, 7), 14);
    EXPECT_EQ(GetIntegerField("40000", 0, 7), 7);
    EXPECT_EQ(GetIntegerField("x", 0, 7), 7);
    EXPECT_EQ(GetIntegerField("120|6165||2835", 2, 3900), 3900);
    EXPECT_EQ(GetIntegerField("120|6165||2835", 3, 3900), 2835);
    EXPECT_EQ(GetIntegerField("5|9", 0, 0), 5);
    EXPECT_EQ(GetLongField("16776960", 0, 1), 16776960);
    EXPECT_EQ(GetLongField("-2147483633", 0, 1), -2147483633);
    // The long reader likewise gives the default for a number past the 32-bit range.
    EXPECT_EQ(GetLongField("99999999999", 0, 1), 1);
}

TEST(Utilities, PathsKeepTheirSeparatorStyle)
{
    const struct {
        const char* directory;
        const char* name;
        const char* expected;
    } combine[] = {
        {"C:\\Jobs\\Part1", "..\\Pics\\a.wmf", "C:\\Jobs\\Pics\\a.wmf"},
        {"C:\\Jobs", ".\\a.wmf", "C:\\Jobs\\a.wmf"},
        {"C:\\Jobs", "D:\\x.wmf", "D:\\x.wmf"},
        {"C:\\Jobs\\", "a.wmf", "C:\\Jobs\\a.wmf"},
        {"Jobs", "..\\a", "\\a"},
        {" C:\\Jobs ", " a.wmf ", "C:\\Jobs\\a.wmf"},
        {"C:\\Jobs", "..\\..\\..\\a", "C:\\a"},
        {"C:\\Jobs", ".hidden", "C:\\Jobs\\hidden"},
        {"/srv/cmm/jobs", "..\\pics\\a.wmf", "/srv/cmm/pics/a.wmf"},
        {"/srv/cmm", "./a.wmf", "/srv/cmm/a.wmf"},
        {"/srv/cmm", "/abs/a.wmf", "/abs/a.wmf"},
        {"", "a.wmf", "\\a.wmf"},
    };
    for (const auto& c : combine) {
        SCOPED_TRACE(std::string(c.directory) + " + " + c.name);
        // A name with a drive or a leading slash replaces the directory, and .. and . are
        // resolved. Surplus .. stops at the root, and a directory written with / turns the name's
        // backslashes into /.
        EXPECT_EQ(CombinePath(c.directory, c.name), c.expected);
    }

    const std::pair<const char*, const char*> parents[] = {
        {"C:\\Jobs\\Part1", "C:\\Jobs\\"}, {"C:\\Jobs\\Part1\\", "C:\\Jobs\\"}, {"C:\\Jobs", "C:\\"},
        {"C:\\", "C:\\"},                 {"Jobs", ""},                       {"/srv/cmm/", "/srv/"},
        {"\\\\", ""},
    };
    for (const auto& [path, parent] : parents) {
        SCOPED_TRACE(path);
        // The parent keeps its trailing separator, a root is its own parent, and a path with no
        // separator has none.
        EXPECT_EQ(ParentDirectory(path), parent);
    }

    const std::pair<const char*, const char*> backslashed[] = {
        {"C:\\Jobs", "C:\\Jobs\\"}, {"C:\\Jobs  ", "C:\\Jobs\\"}, {"C:\\Jobs\\  ", "C:\\Jobs\\  "},
        {"", "\\"},                {"   ", "\\"},               {"/srv", "/srv/"},
    };
    for (const auto& [path, expected] : backslashed) {
        SCOPED_TRACE(path);
        std::string text = path;
        // Trailing spaces after a name are trimmed before the separator is added, a blank path
        // becomes the separator alone, and / paths get /.
        AddBackslash(text);
        EXPECT_EQ(text, expected);
    }
}

TEST(Utilities, PlaceFormKeepsTheWindowOnTheScreen)
{
    const struct {
        const char* name;
        int16_t in[4];
        int16_t out[4];
    } cases[] = {
        {"inside", {100, 200, 3000, 2000}, {100, 200, 3000, 2000}},
        {"negative origin", {-50, -10, 3000, 2000}, {0, 0, 3000, 2000}},
        {"wider than the screen", {500, 0, 20000, 2000}, {0, 0, 15360, 2000}},
        {"past the right edge", {14000, 0, 3000, 2000}, {12360, 0, 3000, 2000}},
        {"past the bottom", {0, 11000, 3000, 2000}, {0, 9520, 3000, 2000}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        int16_t left = c.in[0], top = c.in[1], width = c.in[2], height = c.in[3];
        // On a 15360 by 11520 screen, a window past an edge is moved back: 14000 + 3000 passes
        // 15360, so left becomes 15360 - 3000 = 12360. A wider window is cut to the screen width
        // at 0, 0.
        PlaceForm(left, top, width, height, 15360, 11520);
        EXPECT_EQ((std::vector<int16_t>{left, top, width, height}),
                  (std::vector<int16_t>{c.out[0], c.out[1], c.out[2], c.out[3]}));
    }
    int16_t left = 0, top = 0, width = 32000, height = 100;
    PlaceForm(left, top, width, height, 60000, 20000);  // wider than 16-bit twips describe
    // The width is left as it was rather than clamped to a screen width that 16 bits cannot hold.
    EXPECT_EQ(width, 32000);
}

TEST(Utilities, WindowArithmetic)
{
    // The position is half the space left on each axis: (15360 - 3000) / 2 = 6180 and (11520 -
    // 2000) / 2 = 4760. A window wider than the screen gets a negative left.
    EXPECT_EQ(CenterFormPosition(3000, 2000, 15360, 11520), std::make_pair(6180, 4760));
    EXPECT_EQ(CenterFormPosition(20000, 2000, 15360, 11520).first, -2320);

    const struct {
        double size;
        int32_t locale;
        double expected;
    } fonts[] = {
        {8.25, 1041, 9}, {8.25, 1033, 8.25}, {7.5, 1033, 8}, {8, 1031, 8}, {10, 2052, 10}, {8.9, 1028, 9},
    };
    for (const auto& f : fonts) {
        SCOPED_TRACE(std::to_string(f.size) + " @" + std::to_string(f.locale));
        // 8.25 stays for 1033 but becomes 9 for 1041, 7.5 rises to 8, and 8.9 rounds to 9 for
        // 1028.
        EXPECT_EQ(SystemFontSize(f.size, f.locale), f.expected);
    }
    zeltest::ScopedEnvironment env;
    // The locale variable overrides LC_ALL; without it, a ja_JP locale gives 1041 and the C locale
    // gives 1033.
    env.Unset("ZELMON_LOCALE_ID").Set("LC_ALL", "ja_JP.UTF-8");
    EXPECT_EQ(Regional::UserDefaultLocaleId(), 1041);
    env.Set("LC_ALL", "C");
    EXPECT_EQ(Regional::UserDefaultLocaleId(), 1033);
    env.Set("ZELMON_LOCALE_ID", "1042");
    EXPECT_EQ(Regional::UserDefaultLocaleId(), 1042);
}

TEST(Utilities, InstallDirectoryIsTrimmedAndRequiresItsKey)
{
    zeltest::TempDir temp;
    try {
        // Without the settings key the call throws the key-not-opened error rather than returning
        // empty text.
        GetInstallDirectory();
        ADD_FAILURE() << "no error without the key";
    } catch (const Error& error) {
        EXPECT_EQ(error.Number(), err::kKeyNotOpened);
    }
    RegEntry settings;
    settings.CreateKey("Orvane\\Settings");
    settings.SetString("InstallDirectory", "  C:\\Orvane  ");
    // The stored value's surrounding spaces are trimmed.
    EXPECT_EQ(GetInstallDirectory(), "C:\\Orvane");
}

} // namespace
