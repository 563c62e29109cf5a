// The shipped example: the FL-200 scenario reports every feature of the
// FL-200 show once and leaves the mix of results the demo is meant to show.
#include "document/Evaluation.h"
#include "document/SlideShow.h"
#include "platform/Diagnostics.h"
#include "scenario/ScenarioInspectionData.h"
#include "scenario/ScenarioReader.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <map>

namespace {

// The example program and its scenario are read from the source tree under ZEL_SOURCE_DIR, so
// moving either example file fails this test at load time.
TEST(ExampleScenario, ReportsEveryFeatureOfTheExampleShowOnce)
{
    const std::filesystem::path examples = std::filesystem::path(ZEL_SOURCE_DIR) / "examples";
    zel::CollectedDiagnostics diagnostics;
    zel::SlideShow show;
    show.Initialize();
    show.LoadFromFile((examples / "cmm/Programs/FL200/FL200.SLD").string(), diagnostics);
    show.MoveNext();
    const auto lines = zel::scenario::ReadScenarioFile((examples / "scenarios/FL200.jsonl").string());
    // The scenario must open with a start event and close with an end event; the asserts stop the
    // test before the report loop if the file is framed otherwise.
    ASSERT_TRUE(std::holds_alternative<zel::scenario::StartEvent>(lines.front().event));
    ASSERT_TRUE(std::holds_alternative<zel::scenario::EndEvent>(lines.back().event));

    zel::scenario::ScenarioInspectionData data;
    for (const auto& line : lines) {
        if (const auto* report = std::get_if<zel::scenario::ReportEvent>(&line.event)) {
            SCOPED_TRACE("line " + std::to_string(line.number));
            data.SetReport(report->report);
            const zel::ReportFlags flags = zel::DecodeReportFormat(data.ReportFormat());
            // Each report in the scenario must reach exactly one icon, so a report that binds to
            // no icon or to two icons fails at its own scenario line.
            EXPECT_EQ(show.UpdateReport(data, flags.bRows, flags.bCols), 1);
        }
    }
    EXPECT_TRUE(diagnostics.Items().empty());

    // A histogram of deviation-column values by status: 0 means not evaluated, 1 OK, and 2 and 3
    // the worse results this test expects to see.
    std::map<int16_t, int> statuses;
    int limitValues = 0, mmcValues = 0;
    for (const zel::Slide& slide : show.Slides())
        for (const zel::Icon& icon : slide.Icons()) {
            EXPECT_GT(icon.Version(), 1) << icon.Name() << " was never reported";
            for (const zel::Value& value : icon.Values()) {
                if (value.Column() == zel::kDeviationColumn)
                    ++statuses[value.Tolerance()];
                limitValues += value.IsLimitTolerance() ? 1 : 0;
                // Counts values at row 9 whose plus bound exceeds 0.2; the example is expected to
                // hold exactly one such value.
                mmcValues += (value.Row() == 9 && value.PlusTol() > 0.2) ? 1 : 0;
            }
        }
    EXPECT_EQ(statuses[0], 0) << "every deviation evaluated";
    EXPECT_GT(statuses[1], statuses[2] + statuses[3]) << "mostly OK";
    EXPECT_GE(statuses[2], 2);
    EXPECT_GE(statuses[3], 2);
    EXPECT_EQ(limitValues, 1);
    EXPECT_EQ(mmcValues, 1);
    // The show rolls its statuses up to its worst, which is 3 because at least two deviations are
    // expected at status 3.
    EXPECT_EQ(show.WorstTolerance(), 3);
}

} // namespace
