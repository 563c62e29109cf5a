// A value refreshed from a report: which values a report reaches, the bounds
// of plain, limit and MMC tolerancing, rounding and classification, and what
// a failing value keeps.
#include "Fixtures.h"

#include "document/Evaluation.h"

#include <gtest/gtest.h>

#include <cmath>

namespace {

using evaltest::ReportedData;
using evaltest::RowReport;
using zel::Value;
using zel::Variant;

// Runs a value through the same path a live report takes. The report is wrapped as the core's data
// source, its format string is decoded into row and column flags, and UpdateReport applies both to
// the value.
void Evaluate(Value& value, const zel::scenario::Report& report)
{
    ReportedData core(report);
    const zel::ReportFlags flags = zel::DecodeReportFormat(report.format);
    value.UpdateReport(core, flags.bRows, flags.bCols);
}

// Column 4 is the deviation cell in the order actual, nominal, plus, minus, deviation, so by
// default the value is judged against tolerances.
Value DeviationValue(int16_t row, int16_t column = 4)
{
    Value value;
    value.SetRow(row);
    value.SetColumn(column);
    return value;
}

// Expected results for one deviation value. Status 1 means within the soft bounds, 2 means beyond
// them but within the hard bounds, and 3 means beyond the hard bounds. In every case the soft
// bound is 0.8 of the hard one: 0.04 from 0.05, 0.12 from 0.15.
struct DeviationCase {
    const char* name;
    int row;
    std::vector<Variant> cells;  // actual, nominal, plus, minus, deviation
    int decimals;
    bool limit, mmc;
    double mmcBonus;
    double plusTol, minusTol, softPlusTol, softMinusTol;
    double shown;
    int16_t status;
    const char* text;
};

TEST(ValueEvaluation, ClassifiesTheRoundedDeviationAgainstItsBounds)
{
    // Worked limit case: plus 10.2 and minus 10.0 are limits, not offsets. The middle is 10.1 and
    // the half-width 0.1, so actual 10.15 gives a deviation of 0.05, which is status 1, and the
    // reported 99.0 is ignored. In the MMC case the bonus widens plus from 0.1 to 0.15, but any
    // negative deviation still fails a zero minus bound.
    const DeviationCase cases[] = {
        {"warning inside the tolerance", 2, {10.045, 10.0, 0.05, 0.05, 0.045}, 3, false, false, 0,
         0.05, -0.05, 0.04, -0.04, 0.045, 2, ".045"},
        {"equal to the minus tolerance is inside it", 2, {0.0, 0.0, 0.05, 0.05, -0.05}, 3, false, false, 0,
         0.05, -0.05, 0.04, -0.04, -0.05, 2, "-.050"},
        {"rounds onto the bound", 2, {0.0, 0.0, 0.05, 0.05, -0.0504}, 3, false, false, 0,
         0.05, -0.05, 0.04, -0.04, -0.05, 2, "-.050"},
        {"rounds past the bound", 2, {0.0, 0.0, 0.05, 0.05, -0.0506}, 3, false, false, 0,
         0.05, -0.05, 0.04, -0.04, -0.051, 3, "-.051"},
        {"zero with zero tolerances is OK", 2, {0.0, 0.0, 0.0, 0.0, 0.0}, 3, false, false, 0,
         0, 0, 0, 0, 0, 1, ".000"},
        {"a deviation that rounds to zero is +0 and OK", 2, {0.0, 0.0, 0.0, 0.0, -0.0004}, 3, false, false, 0,
         0, 0, 0, 0, 0, 1, ".000"},
        {"zero decimals show only the separator", 2, {0.0, 0.0, 1.0, 1.0, 0.3}, 0, false, false, 0,
         1, -1, 0.8, -0.8, 0, 1, "."},
        {"halves round away from zero", 2, {0.0, 0.0, 0.05, 0.05, -0.0455}, 3, false, false, 0,
         0.05, -0.05, 0.04, -0.04, -0.046, 2, "-.046"},
        {"one-sided zone with the MMC bonus", 9, {0.0, 0.0, 0.1, 0.0, -0.001}, 3, false, true, 0.05,
         0.15, 0, 0.12, 0, -0.001, 3, "-.001"},
        {"MMC bonus ignored when not in force", 9, {0.0, 0.0, 0.1, 0.0, 0.09}, 3, false, false, 0.05,
         0.1, 0, 0.08, 0, 0.09, 2, ".090"},
        {"limit tolerancing judges the distance from the middle", 2, {10.15, 0.0, 10.2, 10.0, 99.0}, 3, true,
         false, 0, 0.1, -0.1, 0.08, -0.08, 0.05, 1, ".050"},
        {"decimals above 7 are capped", 2, {0.0, 0.0, 1.0, 1.0, 0.123456789}, 9, false, false, 0,
         1, -1, 0.8, -0.8, 0.1234568, 1, ".1234568"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // The letter after the colon selects the reported row, C for row 2 and J for row 9, so
        // each case's report reaches its own row.
        auto report = RowReport("ANPD:" + std::string(c.row == 9 ? "J" : "C"), "F", c.row, c.cells, c.decimals);
        report.limit = c.limit;
        report.mmc = c.mmc;
        report.mmcBonus = c.mmcBonus;
        Value value = DeviationValue(static_cast<int16_t>(c.row));
        Evaluate(value, report);
        EXPECT_NEAR(value.PlusTol(), c.plusTol, 1e-12);
        EXPECT_NEAR(value.MinusTol(), c.minusTol, 1e-12);
        EXPECT_NEAR(value.SoftPlusTol(), c.softPlusTol, 1e-12);
        EXPECT_NEAR(value.SoftMinusTol(), c.softMinusTol, 1e-12);
        ASSERT_EQ(value.CurrentValue().Type(), zel::VarType::Double);
        // The stored value is already rounded, and the classification uses the rounded value. For
        // example, -0.0504 rounds to -0.050, lands on the bound and gives status 2, while -0.0506
        // rounds to -0.051 and gives status 3.
        EXPECT_EQ(value.CurrentValue().AsDouble(), c.shown);
        if (c.shown == 0) {
            // A negative deviation that rounds to zero must be stored as +0, or the display would
            // show a minus sign.
            EXPECT_FALSE(std::signbit(value.CurrentValue().AsDouble())) << "shows as -.000";
        }
        EXPECT_EQ(value.Tolerance(), c.status);
        EXPECT_EQ(value.DisplayText(), c.text);
        EXPECT_TRUE(value.GotTols());
        EXPECT_EQ(value.IsLimitTolerance(), c.limit);
        // Decimal places above 7 are capped at 7; for example, 9 requested gives 0.1234568.
        EXPECT_EQ(value.DecimalPlaces(), std::min(c.decimals, 7));
    }
}

TEST(ValueEvaluation, ReportFlagsSelectTheValuesAReportReaches)
{
    struct Case {
        const char* format;
        int16_t row, column;
        const char* valueType;
        bool reached;
    };
    const Case cases[] = {
        {"D:C", 2, 4, "DA", true},
        {"D:C", 2, 0, "DA", false},
        {"AD:C", 2, 0, "DA", true},   // the actual column brings in the whole row
        {"AD:C", 2, 1, "DA", true},
        {"D:C", 3, 4, "DA", false},   // row not reported
        {"CD", 2, 4, "DA", false},    // no colon: nothing
        {"AD:C", 2, 4, "XX", false},  // only DA values are evaluated
        {"AD:C", 18, 4, "DA", false}, // a row outside the report
        {"AD:C", 2, 6, "DA", false},  // a column outside the report
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.format) + " row " + std::to_string(c.row) + " column " +
                     std::to_string(c.column) + " " + c.valueType);
        Value value = DeviationValue(c.row, c.column);
        value.SetValueType(c.valueType);
        // "old" and status 3 act as markers: any evaluation that reaches the value replaces the
        // current value, so an unchanged value means the report skipped it.
        value.SetCurrentValue("old");
        value.SetTolerance(3);
        Evaluate(value, RowReport(c.format, "F", 2, {10.045, 10.0, 0.05, 0.05, 0.045, 0.0}));
        EXPECT_EQ(!(value.CurrentValue() == Variant("old")), c.reached);
    }
}

TEST(ValueEvaluation, OtherColumnsTakeTheCellAsDeliveredAndClearTheStatus)
{
    Value nominal = DeviationValue(2, 1);
    nominal.SetTolerance(3);
    // A non-deviation column stores the cell unchanged, even a string, and resets the status to 0
    // instead of judging it.
    Evaluate(nominal, RowReport("AN:C", "F", 2, {10.045, "nominal text"}));
    EXPECT_EQ(nominal.CurrentValue(), Variant("nominal text"));
    EXPECT_EQ(nominal.Tolerance(), 0);
    EXPECT_EQ(nominal.DisplayText(), "nominal text");

    Value actual = DeviationValue(2, 0);
    // The actual column is rounded for display (10.0456 shows as "10.046") but gathers no
    // tolerances.
    Evaluate(actual, RowReport("A:C", "F", 2, {10.0456}));
    EXPECT_EQ(actual.DisplayText(), "10.046");
    EXPECT_FALSE(actual.GotTols());
}

TEST(ValueEvaluation, RowsOneAndSevenUseTheirOwnDecimals)
{
    // The report's ordinary decimals are 2, but rows 1 and 7 take decimals17 (4). Row 1 gets a
    // copy of row 7's cells so both rows can be checked against the same report.
    auto report = RowReport("AD:BH", "F", 7, {0.0, 0.0, 1.0, 1.0, 0.12345}, 2);
    report.decimals17 = 4;
    report.cells[1] = report.cells[7];
    Value row7 = DeviationValue(7);
    Value row1 = DeviationValue(1);
    Evaluate(row7, report);
    Evaluate(row1, report);
    EXPECT_EQ(row7.DisplayText(), ".1235");
    EXPECT_EQ(row1.DecimalPlaces(), 4);
}

TEST(ValueEvaluation, AFailingValueKeepsWhatItHadBeforeTheFailure)
{
    struct Case {
        const char* name;
        std::vector<Variant> cells;
        int32_t decimals;
        bool boundsAssigned;
    };
    const Case cases[] = {
        {"deviation not a number", {0.0, 0.0, 0.05, 0.05, "n/a"}, 3, true},
        {"deviation missing", {0.0, 0.0, 0.05, 0.05}, 3, true},
        {"deviation null", {0.0, 0.0, 0.05, 0.05, Variant::Null()}, 3, true},
        {"tolerance not a number", {0.0, 0.0, "x", 0.05, 0.01}, 3, false},
        {"negative decimal count", {0.0, 0.0, 0.05, 0.05, 0.01}, -1, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Value value = DeviationValue(2);
        value.SetCurrentValue(0.5);
        value.SetTolerance(3);
        auto report = RowReport("D:C", "F", 2, c.cells);
        report.decimals = c.decimals;
        Evaluate(value, report);
        EXPECT_EQ(value.CurrentValue(), Variant(0.5));
        EXPECT_EQ(value.Tolerance(), 3);
        EXPECT_FALSE(value.GotTols());
        EXPECT_EQ(value.PlusTol(), c.boundsAssigned ? 0.05 : 0.0);
    }
}

TEST(ValueEvaluation, DisplayTextByKindOfReading)
{
    struct Case {
        const char* name;
        Variant current;
        int16_t decimals;
        const char* text;
    };
    // Doubles drop the leading zero and keep a trailing separator even at zero places. Negative
    // zero shows without a sign. A negative decimal count is treated as zero, so 1.5 rounds away
    // from zero to "2.". Integers, booleans and strings show as their plain text.
    const Case cases[] = {
        {"empty", Variant(), 3, ""},
        {"null", Variant::Null(), 3, "NULL"},
        {"half", Variant(0.5), 3, ".500"},
        {"negative below one", Variant(-0.25), 3, "-.250"},
        {"rounded", Variant(12.3456), 3, "12.346"},
        {"zero", Variant(0.0), 3, ".000"},
        {"negative zero", Variant(-0.0), 2, ".00"},
        {"single", Variant(0.045f), 3, ".045"},
        {"whole number, no decimals", Variant(2.4), 0, "2."},
        {"integer", Variant(int16_t{42}), 3, "42"},
        {"boolean", Variant(true), 3, "True"},
        {"string", Variant("OK"), 3, "OK"},
        {"decimals from a damaged file", Variant(1.5), -2, "2."},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Value value;
        value.SetCurrentValue(c.current);
        value.SetDecimalPlaces(c.decimals);
        EXPECT_EQ(value.DisplayText(), c.text);
    }
}

} // namespace
