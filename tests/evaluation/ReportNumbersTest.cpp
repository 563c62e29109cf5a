// Report format decoding, rounding to the displayed decimals, and reading a
// display text back.
#include "document/Evaluation.h"
#include "platform/Error.h"
#include "platform/Regional.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <random>
#include <set>

namespace {

// Turns a flag array into the set of its set indices so that the expected flags can be written as
// short lists.
template <size_t N>
std::set<int> SetIndices(const std::array<bool, N>& flags)
{
    std::set<int> indices;
    for (size_t i = 0; i < N; ++i)
        if (flags[i])
            indices.insert(static_cast<int>(i));
    return indices;
}

// Letters before the colon select columns and letters after it select rows, in either case; for
// example "1245:MN" gives columns 0, 1, 3 and 4 and rows 1 and 7.
TEST(ReportFormat, DecodesColumnsBeforeAndRowsAfterTheColon)
{
    struct Case {
        const char* format;
        std::set<int> columns;
        std::set<int> rows;
    };
    const Case cases[] = {
        {"ANPD:ABT", {0, 1, 2, 4}, {0, 1, 17}},
        {"1245:MN", {0, 1, 3, 4}, {1, 7}},
        {"anpd:abt", {0, 1, 2, 4}, {0, 1, 17}},
        {"3 6O:C:D", {2, 5}, {2, 3}},  // blanks ignored, a second colon ignored
        {"XYZ9:UVWXYZ", {}, {}},       // characters outside the tables
        {"ANPD", {}, {}},              // no colon: nothing at all
        {":CDEFGIJKLOPQRS", {}, {2, 3, 4, 5, 6, 8, 9, 10, 11, 12, 13, 14, 15, 16}},
        {"", {}, {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.format);
        const zel::ReportFlags flags = zel::DecodeReportFormat(c.format);
        EXPECT_EQ(SetIndices(flags.bCols), c.columns);
        EXPECT_EQ(SetIndices(flags.bRows), c.rows);
    }
}

// Rounding works on the 15-significant-digit decimal form, not on the binary double: 2.675 is
// stored just below 2.675 yet rounds to 2.68, and halves go away from zero (-2.5 gives -3).
TEST(Rounding, HalvesAwayFromZeroOnTheFifteenDigitDecimalForm)
{
    struct Case {
        double x;
        int decimals;
        double rounded;
    };
    const Case cases[] = {
        {2.675, 2, 2.68},  // the double lies below 2.675, its 15-digit form does not
        {-2.675, 2, -2.68},
        {1.005, 2, 1.01},
        {0.0005, 3, 0.001},
        {-0.0505, 3, -0.051},
        {9.9995, 3, 10.0},
        {12.3456, 3, 12.346},
        {0.045, 3, 0.045},
        {0.1 + 0.2, 1, 0.3},
        {2.5, 0, 3.0},
        {-2.5, 0, -3.0},
        {1e20, 2, 1e20},
        {123456789012.345678, 3, 123456789012.346},
        {1.23456789e-10, 7, 0.0},
        {0.00000005, 7, 0.0000001},
        {0.5, 20, 0.5},  // more decimals than a double holds
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::to_string(c.x) + " to " + std::to_string(c.decimals));
        EXPECT_EQ(zel::RoundToDecimals(c.x, c.decimals), c.rounded);
    }
}

TEST(Rounding, ZeroIsPositiveAndBadInputRaises)
{
    // A negative value that rounds to zero comes back as +0, not -0, so it never shows a minus
    // sign.
    EXPECT_FALSE(std::signbit(zel::RoundToDecimals(-0.0004, 3)));
    EXPECT_FALSE(std::signbit(zel::RoundToDecimals(-0.0, 3)));
    try {
        zel::RoundToDecimals(1.0, -1);
        FAIL() << "negative decimals accepted";
    } catch (const zel::Error& error) {
        // Negative decimals raise error number 5; infinity and NaN raise as well.
        EXPECT_EQ(error.Number(), 5);
    }
    EXPECT_THROW(zel::RoundToDecimals(INFINITY, 3), zel::Error);
    EXPECT_THROW(zel::RoundToDecimals(NAN, 3), zel::Error);
}

// The rounded number is what the display text reads back as: evaluation
// classifies it and averaging sums it without building the text.
TEST(Rounding, EqualsTheDisplayTextReadBack)
{
    // Half of the inputs are spread values scaled by 10^(k-3) for k from 0 to 6; the other half
    // are multiples of 0.001 between -100 and 100, which land exactly on rounding halves.
    std::mt19937_64 random(11);
    std::uniform_real_distribution<double> spread(-2.0, 2.0);
    for (int i = 0; i < 20000; ++i) {
        const int decimals = static_cast<int>(random() % 8);
        const double x = i % 2 ? spread(random) * std::pow(10.0, static_cast<double>(random() % 7) - 3)
                               : static_cast<double>(static_cast<int64_t>(random() % 200001) - 100000) / 1000.0;
        const auto shown = zel::ReadDisplayNumber(zel::FormatDecimals(x, decimals));
        ASSERT_TRUE(shown) << zel::FormatDecimals(x, decimals);
        // The assert stops at the first mismatch and reports the input and the number of decimals.
        ASSERT_EQ(zel::RoundToDecimals(x, decimals), *shown) << x << " to " << decimals;
    }
}

TEST(DisplayText, FollowsTheRegionalSeparatorAndReadsBack)
{
    // ZELMON_DECIMAL sets the decimal separator, and Reload must run for the setting to take
    // effect. The variable is removed and Reload runs again afterwards, so later tests see the
    // default separator.
    setenv("ZELMON_DECIMAL", ",", 1);
    zel::Regional::Reload();
    EXPECT_EQ(zel::FormatDecimals(-0.25, 3), "-,250");
    EXPECT_EQ(zel::FormatDecimals(12.3456, 2), "12,35");
    // A bare separator, with or without a minus sign, reads as zero; "-,050" reads as -0.05.
    EXPECT_EQ(zel::ReadDisplayNumber(","), 0.0);
    EXPECT_EQ(zel::ReadDisplayNumber("-,"), 0.0);
    EXPECT_EQ(zel::ReadDisplayNumber("-,050"), -0.05);
    unsetenv("ZELMON_DECIMAL");
    zel::Regional::Reload();

    EXPECT_EQ(zel::ReadDisplayNumber("."), 0.0);
    EXPECT_EQ(zel::ReadDisplayNumber("12."), 12.0);
    EXPECT_EQ(zel::ReadDisplayNumber(".045"), 0.045);
    // Texts that are not numbers, including the empty string, read back as no value.
    EXPECT_FALSE(zel::ReadDisplayNumber("NULL"));
    EXPECT_FALSE(zel::ReadDisplayNumber(""));
    EXPECT_FALSE(zel::ReadDisplayNumber("True"));
}

} // namespace
