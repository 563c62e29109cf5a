/*
 * Tests the variant value type: its numeric type codes, its default text form under a fixed
 * regional format, rounding conversions to integers with their error numbers, exact-type
 * accessors, and equality. The fixture sets the decimal separator and the short date and long time
 * formats through the environment, so text output does not depend on the host.
 */
#include "platform/Error.h"
#include "platform/ErrorNumbers.h"
#include "platform/Variant.h"

#include "support/ScopedEnvironment.h"
#include "support/TestSupport.h"

#include <gtest/gtest.h>

using zel::Variant;
using zel::VarType;

namespace {

using zeltest::ErrorNumberOf;

class VariantTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        m_env.Set("ZELMON_DECIMAL", ".").Set("ZELMON_SHORT_DATE", "M/d/yyyy").Set("ZELMON_LONG_TIME", "h:mm:ss tt");
    }
    zeltest::ScopedEnvironment m_env;
};

TEST_F(VariantTest, TypeCodesAreTheClassicNumbers)
{
    EXPECT_EQ(Variant().Type(), VarType::Empty);
    EXPECT_EQ(static_cast<int>(Variant::Null().Type()), 1);
    EXPECT_EQ(static_cast<int>(Variant(int16_t{1}).Type()), 2);
    EXPECT_EQ(static_cast<int>(Variant(1).Type()), 3);
    EXPECT_EQ(static_cast<int>(Variant(1.0f).Type()), 4);
    EXPECT_EQ(static_cast<int>(Variant(1.0).Type()), 5);
    EXPECT_EQ(static_cast<int>(Variant::Date(1.0).Type()), 7);
    EXPECT_EQ(static_cast<int>(Variant("x").Type()), 8);
    EXPECT_EQ(static_cast<int>(Variant(true).Type()), 11);
    EXPECT_EQ(static_cast<int>(Variant::Byte(1).Type()), 17);
    EXPECT_EQ(static_cast<int>(Variant(std::vector<Variant>{}).Type()), 0x2000);
}

TEST_F(VariantTest, ToTextIsTheDefaultConversion)
{
    // Singles keep seven significant digits and doubles fifteen, so 0.1 + 0.2 prints 0.3, and
    // exponents are written E+20 and E-05. A date's fractional part is the time of day, 0.25 being
    // 6 AM, and a whole number prints the date alone.
    const struct {
        const char* name;
        Variant value;
        const char* text;
    } cases[] = {
        {"empty", Variant(), ""},
        {"null", Variant::Null(), ""},
        {"integer", Variant(int16_t{-12}), "-12"},
        {"long", Variant(70000), "70000"},
        {"byte", Variant::Byte(255), "255"},
        {"single keeps seven digits", Variant(0.1f), "0.1"},
        {"double shortest", Variant(2.675), "2.675"},
        {"double fifteen digits", Variant(0.1 + 0.2), "0.3"},
        {"large double", Variant(1e20), "1E+20"},
        {"small double", Variant(0.00001), "1E-05"},
        {"boolean true", Variant(true), "True"},
        {"boolean false", Variant(false), "False"},
        {"date with time", Variant::Date(45000.5), "3/15/2023 12:00:00 PM"},
        {"date at midnight", Variant::Date(45000.0), "3/15/2023"},
        {"time only", Variant::Date(0.25), "6:00:00 AM"},
        {"string", Variant("Bohrung Ø"), "Bohrung Ø"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(c.value.ToText(), c.text);
    }
    // An array has no text form and gives a type mismatch.
    EXPECT_EQ(ErrorNumberOf([] { Variant(std::vector<Variant>{}).ToText(); }), zel::err::kTypeMismatch);
}

TEST_F(VariantTest, IntegerConversionRoundsHalvesToEvenAndReportsErrors)
{
    // Halves round to even: 12.5 gives 12, 13.5 gives 14 and -2.5 gives -2. 32767.5 rounds to
    // 32768, which overflows, while -32768.5 rounds to -32768 and fits.
    const struct {
        Variant value;
        int32_t expected;
        int error;  // 0: no error
    } cases[] = {
        {Variant(12.5), 12, 0},
        {Variant(13.5), 14, 0},
        {Variant(-2.5), -2, 0},
        {Variant("  13.5 "), 14, 0},
        {Variant(true), -1, 0},
        {Variant(), 0, 0},
        {Variant(32767.4), 32767, 0},
        {Variant(32767.5), 0, zel::err::kOverflow},
        {Variant(-32768.5), -32768, 0},
        {Variant(1e10), 0, zel::err::kOverflow},
        {Variant("abc"), 0, zel::err::kTypeMismatch},
        {Variant(""), 0, zel::err::kTypeMismatch},
        {Variant::Null(), 0, zel::err::kInvalidUseOfNull},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.value.ToText());
        int16_t result = 0;
        // The result is checked only for cases that expect no error.
        EXPECT_EQ(ErrorNumberOf([&] { result = c.value.ToInt16(); }), c.error);
        if (c.error == 0) {
            EXPECT_EQ(result, c.expected);
        }
    }
    EXPECT_EQ(Variant(2147483647.0).ToInt32(), 2147483647);
    // 2147483647.5 rounds to the even 2147483648, one past the 32-bit maximum.
    EXPECT_EQ(ErrorNumberOf([] { Variant(2147483647.5).ToInt32(); }), zel::err::kOverflow);
}

TEST_F(VariantTest, StringsReadAsRegionalNumbers)
{
    // With a comma as decimal separator, strings parse and doubles print with it, and a dot no
    // longer makes a number.
    m_env.Set("ZELMON_DECIMAL", ",");
    EXPECT_DOUBLE_EQ(Variant("1,25").ToDouble(), 1.25);
    EXPECT_TRUE(Variant("-1,5E3").IsNumeric());
    EXPECT_FALSE(Variant("1.25").IsNumeric());
    EXPECT_EQ(Variant(1.25).ToText(), "1,25");
}

TEST_F(VariantTest, AccessorsRequireTheExactType)
{
    EXPECT_EQ(Variant(int16_t{7}).AsInt16(), 7);
    // The As accessors do no conversion: a 32-bit value read as 16-bit, or a date read as a
    // double, is a type mismatch.
    EXPECT_EQ(ErrorNumberOf([] { Variant(7).AsInt16(); }), zel::err::kTypeMismatch);
    EXPECT_EQ(ErrorNumberOf([] { Variant::Date(1.0).AsDouble(); }), zel::err::kTypeMismatch);
    EXPECT_EQ(Variant::Date(1.5).AsDate(), 1.5);
    const Variant array(std::vector<Variant>{Variant(1), Variant("a")});
    ASSERT_EQ(array.AsArray().size(), 2u);
    EXPECT_EQ(array.AsArray()[1].AsString(), "a");
}

TEST_F(VariantTest, EqualityComparesTypeAndValue)
{
    EXPECT_EQ(Variant(1), Variant(1));
    // Values of different types compare unequal even when numerically the same, and arrays with
    // equal elements compare equal.
    EXPECT_NE(Variant(1), Variant(int16_t{1}));
    EXPECT_NE(Variant(1.0), Variant::Date(1.0));
    EXPECT_EQ(Variant(std::vector<Variant>{Variant("a")}), Variant(std::vector<Variant>{Variant("a")}));
    EXPECT_NE(Variant(), Variant::Null());
    // Booleans do not count as numeric although they convert to -1, while bytes do.
    EXPECT_FALSE(Variant(true).IsNumeric());
    EXPECT_TRUE(Variant::Byte(3).IsNumeric());
}

} // namespace
