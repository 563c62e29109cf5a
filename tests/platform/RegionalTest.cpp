/*
 * Tests Regional, which formats and parses numbers and serial dates with a given decimal
 * separator, short-date pattern and long-time pattern. A US-style instance and a German-style
 * instance are compared on the same inputs. In a serial date, 1.0 falls on 12/31/1899 and the
 * fraction of a day gives the time. The last test checks that Regional::Current() takes its
 * settings from LC_ALL and the ZELMON_ variables.
 */
#include "platform/Regional.h"

#include "support/ScopedEnvironment.h"

#include <gtest/gtest.h>

#include <cmath>

using zel::Regional;

namespace {

const Regional kUs(".", "M/d/yyyy", "h:mm:ss tt");
const Regional kGerman(",", "dd.MM.yyyy", "HH:mm:ss");

TEST(Regional, FormatNumberIsShortestUpToTheSignificantDigits)
{
    // digits caps the significant digits, and trailing zeros are dropped. The number is written
    // plainly while its integer part fits, so 1e15, needing 16 digits, becomes 1E+15; small values
    // such as 1.25e-7 also take the E form with a signed two-digit exponent, while 0.0001 stays
    // plain. The float 16777217 is held as 16777216, so 7 digits give 1.677722E+07, and negative
    // zero prints as 0.
    const struct {
        double value;
        int digits;
        const char* us;
        const char* german;
    } cases[] = {
        {0, 15, "0", "0"},
        {-0.0, 15, "0", "0"},
        {1.5, 15, "1.5", "1,5"},
        {-1234.5678, 15, "-1234.5678", "-1234,5678"},
        {100, 15, "100", "100"},
        {0.1 + 0.2, 15, "0.3", "0,3"},
        {1.0 / 3.0, 15, "0.333333333333333", "0,333333333333333"},
        {123456789012345.0, 15, "123456789012345", "123456789012345"},
        {1e15, 15, "1E+15", "1E+15"},
        {1.25e-7, 15, "1.25E-07", "1,25E-07"},
        {0.0001, 15, "0.0001", "0,0001"},
        {static_cast<float>(0.1), 7, "0.1", "0,1"},
        {static_cast<float>(16777217), 7, "1.677722E+07", "1,677722E+07"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.us);
        EXPECT_EQ(kUs.FormatNumber(c.value, c.digits), c.us);
        EXPECT_EQ(kGerman.FormatNumber(c.value, c.digits), c.german);
    }
}

TEST(Regional, FormattedNumbersReadBack)
{
    for (const double value : {3.14159265358979, -2.5e-300, 1.7976931348623157e308, 6.02214076e23, 0.1}) {
        SCOPED_TRACE(value);
        // 17 significant digits are enough for any double to read back exactly, so the test needs
        // equality, not nearness.
        const auto back = kGerman.ParseNumber(kGerman.FormatNumber(value, 17));
        ASSERT_TRUE(back.has_value());
        EXPECT_EQ(*back, value);
    }
}

TEST(Regional, ParseNumberAcceptsOnlyNumbers)
{
    // Blanks and tabs around the number are allowed, as are a sign, a leading or trailing decimal
    // point and an exponent. Hex, nan, group separators, overflow such as 1e999 and trailing text
    // are refused. Only the instance's own separator counts, so "-1.5" fails in German and "-1,5"
    // fails in US.
    const struct {
        const char* text;
        std::optional<double> us;
        std::optional<double> german;
    } cases[] = {
        {"12", 12, 12},
        {"  -1.5  ", -1.5, std::nullopt},
        {"-1,5", std::nullopt, -1.5},
        {"+.5", 0.5, std::nullopt},
        {"5.", 5, std::nullopt},
        {"1e3", 1000, 1000},
        {"2E-2", 0.02, 0.02},
        {"\t7\t", 7, 7},
        {"", std::nullopt, std::nullopt},
        {"-", std::nullopt, std::nullopt},
        {".", std::nullopt, std::nullopt},
        {"1e", std::nullopt, std::nullopt},
        {"1 2", std::nullopt, std::nullopt},
        {"0x10", std::nullopt, std::nullopt},
        {"12abc", std::nullopt, std::nullopt},
        {"1e999", std::nullopt, std::nullopt},
        {"nan", std::nullopt, std::nullopt},
        {"1,000.5", std::nullopt, std::nullopt},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(kUs.ParseNumber(c.text), c.us);
        EXPECT_EQ(kGerman.ParseNumber(c.text), c.german);
    }
}

TEST(Regional, GeneralDateLeavesOutMidnightAndDayZero)
{
    // 45000.75 is 45000 days plus 0.75 × 24 = 18 hours. A whole number prints no time, and day 0
    // prints only the time. For -1.25 the day is -1 (12/29/1899), and .25 is added as 6:00 rather
    // than taken off. 1900 gets no 29 February, so day 61 follows day 60 as 3/1.
    const struct {
        double date;
        const char* us;
        const char* german;
    } cases[] = {
        {45000.0, "3/15/2023", "15.03.2023"},
        {45000.75, "3/15/2023 6:00:00 PM", "15.03.2023 18:00:00"},
        {45000 + 1.0 / 86400, "3/15/2023 12:00:01 AM", "15.03.2023 00:00:01"},
        {0.5, "12:00:00 PM", "12:00:00"},
        {0.0, "12:00:00 AM", "00:00:00"},
        {1.0, "12/31/1899", "31.12.1899"},
        {-1.25, "12/29/1899 6:00:00 AM", "29.12.1899 06:00:00"},
        {2.0 - 0.1 / 86400, "1/1/1900", "01.01.1900"},  // rounds up to the next midnight
        {60.0, "2/28/1900", "28.02.1900"},
        {61.0, "3/1/1900", "01.03.1900"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.us);
        EXPECT_EQ(kUs.FormatGeneralDate(c.date), c.us);
        EXPECT_EQ(kGerman.FormatGeneralDate(c.date), c.german);
    }
}

TEST(Regional, GeneralDateReadsBackWhatItWrites)
{
    for (const double date : {45000.0, 45000.75, 0.5, 1.0, -1.25, 2958465.0 + 0.5, 36585.0 + 0.0001157407}) {
        SCOPED_TRACE(date);
        for (const Regional* regional : {&kUs, &kGerman}) {
            const auto back = regional->ParseGeneralDate(regional->FormatGeneralDate(date));
            ASSERT_TRUE(back.has_value()) << regional->FormatGeneralDate(date);
            // The tolerance is half a second because the time patterns carry only whole seconds.
            EXPECT_NEAR(*back, date, 0.5 / 86400);
        }
    }
}

TEST(Regional, ParseGeneralDateRefusesWhatIsNotADate)
{
    // Each is rejected for an impossible day, month, hour or minute, a missing year, two dates,
    // two AM/PM marks, 13 with PM, or a sign in a field.
    for (const char* text : {"", "hello", "2/30/2023", "13/1/2023", "1/1/2023 25:00:00", "1/1/2023 10:61",
                             "1/1", "1/1/2023 1/2/2023", "10:00 PM AM", "13:00 PM", "-4:4", "1/-2/2023", "+3/1/2023"}) {
        SCOPED_TRACE(text);
        EXPECT_FALSE(kUs.ParseGeneralDate(text).has_value());
    }
    // Year-month-day text is read whatever the pattern; a two-digit year, a time without seconds
    // and a lowercase pm are also accepted.
    EXPECT_EQ(kUs.ParseGeneralDate("2023-03-15"), 45000.0);
    EXPECT_EQ(kUs.ParseGeneralDate("3/15/23 6:00 pm"), 45000.75);
}

TEST(Regional, CurrentFollowsTheEnvironment)
{
    zeltest::ScopedEnvironment env;
    // LC_ALL=C with the ZELMON_ variables unset gives the US-style defaults.
    env.Set("LC_ALL", "C").Unset("ZELMON_DECIMAL").Unset("ZELMON_SHORT_DATE").Unset("ZELMON_LONG_TIME");
    EXPECT_EQ(Regional::Current().DecimalSeparator(), ".");
    EXPECT_EQ(Regional::Current().ShortDatePattern(), "M/d/yyyy");
    EXPECT_EQ(Regional::Current().LongTimePattern(), "h:mm:ss tt");
    // The calls after this change must see the new variables, so Current() has to reflect the
    // environment at the time of the call.
    env.Set("ZELMON_DECIMAL", ",").Set("ZELMON_SHORT_DATE", "yyyy-MM-dd").Set("ZELMON_LONG_TIME", "HH:mm");
    EXPECT_EQ(Regional::Current().FormatNumber(2.5), "2,5");
    EXPECT_EQ(Regional::Current().FormatGeneralDate(45000.75), "2023-03-15 18:00");
}

} // namespace
