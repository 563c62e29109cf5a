// The statistics of a value over the runs of a history folder, against
// figures worked out by hand: two-sided and one-sided bounds, a value
// without bounds, readings missing in some runs, constant readings, values
// matched when the runs' shows differ in order, and a folder holding runs
// of another show. Then the run rules that mark drift.
#include "ReportTestSupport.h"

#include "history/ZELHistory.h"
#include "report/HistoryRuns.h"
#include "report/HistoryStatistics.h"
#include "report/SnapshotReadAhead.h"

#include <gtest/gtest.h>

#include <cmath>
#include <fstream>

namespace zeltest {
namespace {

using Points = std::vector<std::optional<double>>;
constexpr double kNone = std::nan("");  // no reading in that run

struct Reading {
    double number = kNone;
    int16_t status = 1;
};

// A show named `name` with the slide "Front face" and the icon BORE holding
// one value in report row `row`, column `column`; bounds when `bounded`.
void BuildRun(zel::SlideShow& show, const std::string& name, int16_t row, int16_t column, Reading reading,
              bool bounded, double minusTol, double plusTol)
{
    show.Initialize();
    show.SetName(name);
    zel::Slide& slide = show.Slides().Add();
    slide.SetName("Front face");
    zel::Icon& icon = slide.Icons().Add();
    icon.SetFeatureName("BORE");
    zel::Value& value = icon.Values().Add();
    value.SetRow(row);
    value.SetColumn(column);
    value.SetTolerance(std::isnan(reading.number) ? int16_t{0} : reading.status);
    if (!std::isnan(reading.number))
        value.SetCurrentValue(zel::Variant(reading.number));
    value.SetGotTols(bounded);
    value.SetMinusTol(minusTol);
    value.SetPlusTol(plusTol);
}

void ExpectFigure(const char* name, const std::optional<double>& actual, std::optional<double> expected)
{
    SCOPED_TRACE(name);
    ASSERT_EQ(actual.has_value(), expected.has_value());
    if (expected) {
        EXPECT_NEAR(*actual, *expected, 1e-9 + std::fabs(*expected) * 1e-9);
    }
}

TEST(HistoryStatisticsTest, FiguresMatchAHandComputation)
{
    const std::optional<double> none;
    const struct {
        const char* name;
        int16_t row, column;
        std::vector<Reading> readings;  // newest first
        bool bounded;
        int32_t n;
        std::optional<double> mean, stdev, lower, upper, cp, cpk;
        int32_t warnings, errors;
    } cases[] = {
        // mean .02, s = sqrt((.01² + 0 + .01²) / 2) = .01; Cp = .1 / .06; Cpk = min(.03, .07) / .03
        {"two-sided", 3, 4, {{0.03, 2}, {0.02, 1}, {0.01, 3}}, true, 3, 0.02, 0.01, -0.05, 0.05, 0.1 / 0.06, 1.0, 1, 1},
        // mean .12, squares .0016 + .0025 + .0001 = .0042, s = sqrt(.0021); Cpk = .08 / 3s, no Cp, no lower bound
        {"one-sided zone", 9, 4, {{0.08}, {0.17, 2}, {0.11}}, true, 3, 0.12, std::sqrt(0.0021), none, 0.2, none,
         0.08 / (3 * std::sqrt(0.0021)), 1, 0},
        {"actual value without bounds", 3, 0, {{110.01}, {110.02}}, false, 2, 110.015, std::sqrt(0.00005), none, none,
         none, none, 0, 0},
        // the empty run is left out of n, mean and s
        {"missing in a run", 3, 4, {{0.01}, {kNone}, {0.03}}, true, 2, 0.02, std::sqrt(0.0002), -0.05, 0.05,
         0.1 / (6 * std::sqrt(0.0002)), 0.03 / (3 * std::sqrt(0.0002)), 0, 0},
        {"constant: stdev 0, no capability", 3, 4, {{0.02}, {0.02}, {0.02}}, true, 3, 0.02, 0.0, -0.05, 0.05, none,
         none, 0, 0},
        {"a single reading: no stdev", 3, 4, {{0.02}}, true, 1, 0.02, none, -0.05, 0.05, none, none, 0, 0},
        // bounds only from a deviation classified against them
        {"no reading at all", 3, 4, {{kNone}, {kNone}}, true, 0, none, none, none, none, none, none, 0, 0},
        {"bounds of an unclassified reading", 3, 4, {{0.01, 0}, {0.03, 0}}, true, 2, 0.02, std::sqrt(0.0002), none,
         none, none, none, 0, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        std::optional<zel::HistoryStatistics> statistics;
        for (const Reading& reading : c.readings) {
            zel::SlideShow run;
            BuildRun(run, "FL-200", c.row, c.column, reading, c.bounded, -0.05, c.row == 9 ? 0.2 : 0.05);
            if (!statistics)
                statistics.emplace(zel::ValueMatcher(run));
            statistics->AddRun(run);
        }
        const auto results = statistics->Results();
        ASSERT_EQ(results.size(), 1u);
        const zel::ValueStatistics& value = results[0];
        EXPECT_EQ(value.key, (zel::ValueKey{"Front face", "BORE", c.row, c.column}));
        EXPECT_EQ(value.n, c.n);
        ExpectFigure("mean", value.mean, c.mean);
        ExpectFigure("stdev", value.stdev, c.stdev);
        ExpectFigure("lower", value.lower, c.lower);
        ExpectFigure("upper", value.upper, c.upper);
        ExpectFigure("cp", value.cp, c.cp);
        ExpectFigure("cpk", value.cpk, c.cpk);
        EXPECT_EQ(value.warnings, c.warnings);
        EXPECT_EQ(value.errors, c.errors);
    }
}

TEST(HistoryStatisticsTest, BoundsComeFromTheNewestRunThatHasThem)
{
    zel::SlideShow newest, middle, oldest;
    BuildRun(newest, "FL-200", 3, 4, {0.01}, false, 0, 0);
    BuildRun(middle, "FL-200", 3, 4, {0.02}, true, -0.04, 0.06);
    BuildRun(oldest, "FL-200", 3, 4, {0.03}, true, -0.5, 0.5);
    zel::HistoryStatistics statistics(zel::ValueMatcher(newest), true);
    for (const zel::SlideShow* run : {&newest, &middle, &oldest})
        statistics.AddRun(*run);
    const auto value = statistics.Results().at(0);
    EXPECT_EQ(value.lower, -0.04);
    EXPECT_EQ(value.upper, 0.06);
    EXPECT_EQ(value.points, (Points{0.03, 0.02, 0.01})) << "points run oldest first";

    // A minus tolerance of 0 comes negated from the report; it is 0, not -0.
    zel::SlideShow zone;
    BuildRun(zone, "FL-200", 3, 4, {0.01}, true, -0.0, 0.054);
    zel::HistoryStatistics zero{zel::ValueMatcher(zone)};
    zero.AddRun(zone);
    EXPECT_FALSE(std::signbit(*zero.Results().at(0).lower));
}

// A show of the slides A (the icon HOLE with row 3, the icon bound to
// sequence number 7 with rows 3 and 9 and a text value) and B (HOLE again);
// reordered, B comes first and the numbered icon lists row 9 first.
void BuildTwoSlides(zel::SlideShow& show, bool reordered, double offset)
{
    show.Initialize();
    const auto addValue = [](zel::Icon& icon, int16_t row, double number) {
        zel::Value& value = icon.Values().Add();
        value.SetRow(row);
        value.SetColumn(4);
        value.SetCurrentValue(zel::Variant(number));
    };
    const auto addA = [&] {
        zel::Slide& a = show.Slides().Add();
        a.SetName("A");
        zel::Icon& hole = a.Icons().Add();
        hole.SetFeatureName("HOLE");
        addValue(hole, 3, 1 + offset);
        zel::Icon& numbered = a.Icons().Add();
        numbered.SetSequenceNumber(7);
        addValue(numbered, reordered ? 9 : 3, (reordered ? 3 : 2) + offset);
        addValue(numbered, reordered ? 3 : 9, (reordered ? 2 : 3) + offset);
        numbered.Values().Add().SetValueType("TX");  // not a measured value: no entry
    };
    const auto addB = [&] {
        zel::Slide& b = show.Slides().Add();
        b.SetName("B");
        zel::Icon& hole = b.Icons().Add();
        hole.SetFeatureName("HOLE");
        addValue(hole, 3, 4 + offset);
    };
    if (reordered) {
        addB();
        addA();
    } else {
        addA();
        addB();
    }
}

TEST(HistoryStatisticsTest, MatchesBySlideIconRowAndColumnWhateverTheOrder)
{
    zel::SlideShow newest, older;
    BuildTwoSlides(newest, false, 0.5);
    BuildTwoSlides(older, true, 0);
    zel::HistoryStatistics statistics(zel::ValueMatcher(newest), true);
    statistics.AddRun(newest);
    statistics.AddRun(older);
    const auto results = statistics.Results();
    const struct {
        zel::ValueKey key;
        Points points;
    } expected[] = {
        {{"A", "HOLE", 3, 4}, {1, 1.5}},
        {{"A", "#7", 3, 4}, {2, 2.5}},
        {{"A", "#7", 9, 4}, {3, 3.5}},
        {{"B", "HOLE", 3, 4}, {4, 4.5}},
    };
    ASSERT_EQ(results.size(), std::size(expected));
    for (size_t i = 0; i < results.size(); ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(results[i].key, expected[i].key);
        EXPECT_EQ(results[i].points, expected[i].points);
    }
}

// A folder whose newest record is of FL-200, with a run of another show
// between its runs: only FL-200's runs count, --last counting them alone.
class HistoryStatisticsFolderTest : public ReportTest {
protected:
    // An empty history folder keeping up to `maximum` records.
    void OpenFolder(int16_t maximum)
    {
        const std::filesystem::path folder = Path("history");
        std::filesystem::create_directories(folder);
        ASSERT_TRUE(history.Initialize(sink, folder.string(), "", maximum, diagnostics));
    }

    IgnoredHistoryErrors sink;
    zel::ZELHistory history;
};

TEST_F(HistoryStatisticsFolderTest, TakesTheNewestRunsOfTheNewestRecordsShow)
{
    ASSERT_NO_FATAL_FAILURE(OpenFolder(10));
    const struct {
        const char* show;
        double number;
    } runs[] = {{"FL-200", 0.04}, {"FL-200", 0.01}, {"Other", 9}, {"FL-200", 0.02}, {"FL-200", 0.03}};  // oldest first
    for (const auto& run : runs) {
        zel::SlideShow show;
        BuildRun(show, run.show, 3, 4, {run.number}, true, -0.05, 0.05);
        ASSERT_TRUE(history.HistoryLogs().Append(show, "OK", 1, diagnostics));
    }
    ASSERT_TRUE(history.SaveToFile(diagnostics));

    const auto records = zel::RecentRunsOfShow(history, 3);
    ASSERT_EQ(records.size(), 3u);
    for (const auto& record : records)
        EXPECT_EQ(record->Name(), "FL-200");

    const struct {
        int32_t last;
        int32_t runs;
        double mean;
    } cases[] = {{3, 3, 0.02}, {25, 4, 0.025}, {1, 1, 0.03}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.last);
        const zel::FolderStatistics statistics =
            zel::StatisticsOfRecentRuns(history, c.last, zel::LoadingEachSnapshot(diagnostics));
        EXPECT_EQ(statistics.runs, c.runs);
        EXPECT_TRUE(statistics.skipped.empty());
        ASSERT_EQ(statistics.values.size(), 1u);
        EXPECT_NEAR(*statistics.values[0].mean, c.mean, 1e-12);
    }

    // A snapshot that is gone is named and left out.
    std::filesystem::remove(records[1]->Filename());
    const zel::FolderStatistics statistics =
        zel::StatisticsOfRecentRuns(history, 3, zel::LoadingEachSnapshot(diagnostics));
    EXPECT_EQ(statistics.runs, 2);
    ASSERT_EQ(statistics.skipped.size(), 1u);
    EXPECT_EQ(statistics.skipped[0].recordId, records[1]->ID());
}

// Read ahead on worker threads, the figures, the records left out and the
// warnings handed on are those of reading one snapshot after the other:
// more runs than are read ahead at once, the newest unreadable (the layout
// comes from the next), one gone, one damaged and one whose text warns.
TEST_F(HistoryStatisticsFolderTest, ReadingAheadGivesWhatReadingOneByOneGives)
{
    ASSERT_NO_FATAL_FAILURE(OpenFolder(60));
    for (int run = 0; run < 40; ++run) {
        zel::SlideShow show;
        const Reading reading{run % 7 == 3 ? kNone : 0.001 * ((run * 37) % 23) - 0.01, int16_t(1 + run % 3)};
        BuildRun(show, "FL-200", 3, 4, reading, run % 5 != 0, -0.05, 0.05);
        ASSERT_TRUE(history.HistoryLogs().Append(show, "OK", 1, diagnostics));
    }
    ASSERT_TRUE(history.SaveToFile(diagnostics));
    const auto records = zel::RecentRunsOfShow(history, 40);
    ASSERT_EQ(records.size(), 40u);
    std::filesystem::remove(records[0]->Filename());
    std::filesystem::remove(records[9]->Filename());
    std::ofstream(records[17]->Filename(), std::ios::binary | std::ios::trunc) << "ZEL\x01 damaged";
    {
        zel::SlideShow show;
        BuildRun(show, "FL-200", 3, 4, {0.002}, true, -0.05, 0.05);
        ASSERT_TRUE(show.SaveToFile(records[25]->Filename(), diagnostics));
        std::ifstream in(records[25]->Filename(), std::ios::binary);
        std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
        text.insert(text.find('\n') + 1, "\tUNHEARD_OF=1\r\n");
        std::ofstream(records[25]->Filename(), std::ios::binary | std::ios::trunc) << text;
    }

    zel::CollectedDiagnostics oneByOneReports, aheadReports;
    const zel::FolderStatistics oneByOne = zel::StatisticsOfRuns(records, zel::LoadingEachSnapshot(oneByOneReports));
    const zel::FolderStatistics ahead = zel::StatisticsOfRunsAhead(records, aheadReports);

    EXPECT_EQ(ahead.runs, oneByOne.runs);
    EXPECT_EQ(oneByOne.runs, 37);
    ASSERT_EQ(ahead.skipped.size(), oneByOne.skipped.size());
    for (size_t i = 0; i < ahead.skipped.size(); ++i) {
        EXPECT_EQ(ahead.skipped[i].recordId, oneByOne.skipped[i].recordId);
        EXPECT_EQ(ahead.skipped[i].reason, oneByOne.skipped[i].reason);
    }
    ASSERT_EQ(ahead.values.size(), 1u);
    ASSERT_EQ(oneByOne.values.size(), 1u);
    const zel::ValueStatistics& a = ahead.values[0];
    const zel::ValueStatistics& b = oneByOne.values[0];
    EXPECT_EQ(a.n, b.n);
    EXPECT_EQ(a.mean, b.mean);
    EXPECT_EQ(a.stdev, b.stdev);
    EXPECT_EQ(a.upper, b.upper);
    EXPECT_EQ(a.cpk, b.cpk);
    EXPECT_EQ(a.warnings, b.warnings);
    EXPECT_EQ(a.errors, b.errors);
    ASSERT_EQ(aheadReports.Items().size(), oneByOneReports.Items().size());
    EXPECT_FALSE(aheadReports.Items().empty()) << "the unknown key is reported";
    for (size_t i = 0; i < aheadReports.Items().size(); ++i)
        EXPECT_EQ(aheadReports.Items()[i].text, oneByOneReports.Items()[i].text);
}

TEST(HistoryStatisticsTest, DriftFollowsTheRunRules)
{
    const struct {
        const char* name;
        Points points;
        double mean;
        std::vector<bool> drift;
    } cases[] = {
        {"six above the mean: no drift", {1, 2, 1, 2, 1, 2, -1}, 0, {0, 0, 0, 0, 0, 0, 0}},
        {"seven above the mean", {-1, 1, 2, 1, 2, 1, 2, 1}, 0, {0, 1, 1, 1, 1, 1, 1, 1}},
        {"seven below, a gap passed over", {-1, -2, std::nullopt, -1, -2, -1, -2, -1}, 0, {1, 1, 0, 1, 1, 1, 1, 1}},
        {"a point on the mean breaks the side", {1, 2, 1, 0, 2, 1, 2, 1}, 0, {0, 0, 0, 0, 0, 0, 0, 0}},
        {"six rising", {5, -3, -2, -1, 0.5, 1, 2, 1}, 0, {0, 1, 1, 1, 1, 1, 1, 0}},
        {"six falling", {3, 2, 1, 0, -1, -2}, 0.5, {1, 1, 1, 1, 1, 1}},
        {"five rising: no drift", {-2, -1, 1, 2, 3, 2}, 0, {0, 0, 0, 0, 0, 0}},
        {"equal neighbours break a slope", {1, 2, 3, 3, 4, 5}, 3.5, {0, 0, 0, 0, 0, 0}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(zel::DriftPoints(c.points, c.mean), c.drift);
    }
}

} // namespace
} // namespace zeltest
