// Scenario JSON lines: every event, the report fields and their defaults,
// refusal of bad lines naming line and field, and the inspection data
// component answering from a report.
#include "document/InspectionData.h"
#include "platform/ComponentRegistry.h"
#include "platform/Error.h"
#include "scenario/ScenarioInspectionData.h"
#include "scenario/ScenarioReader.h"

#include <gtest/gtest.h>

namespace {

using namespace zel::scenario;
using zel::Variant;

// One report line carrying every report field, shared by the event test and the component test:
// row 2 gives six numeric cells and row 3 gives only three cells of mixed type (string, boolean,
// null).
constexpr const char* kDesignReport =
    R"({"event": "report", "format": "ANPD:CD", "feature": "HOLE1", "seq": 12,)"
    R"( "decimals": 3, "decimals17": 4, "limit": false, "mmc": true, "mmcBonus": 0.02,)"
    R"( "cells": {"2": [10.045, 10.0, 0.05, 0.05, 0.045, 0], "3": ["a", true, null]}})";

TEST(Scenario, ReadsEveryEvent)
{
    const std::string text = std::string(R"({"event":"start","settings":"PART.INI"})") + "\r\n\n" +
                             kDesignReport + "\n" +
                             R"({"event":"wait","ms":500})" "\n"
                             R"({"event":"message","id":1})" "\n"
                             R"({"event":"restart"})" "\n"
                             R"({"event":"abort"})" "\n"
                             "   \n"
                             R"({"event":"end"})";
    const std::vector<Line> lines = ParseScenario(text);
    // Seven events survive from nine text lines, which shows the two blank lines were dropped.
    ASSERT_EQ(lines.size(), 7u);
    EXPECT_EQ(std::get<StartEvent>(lines[0].event).settings, "PART.INI");
    // Line.number is the 1-based position in the text, not the index in the result.
    EXPECT_EQ(lines[1].number, 3);
    EXPECT_EQ(std::get<WaitEvent>(lines[2].event).ms, 500);
    EXPECT_EQ(std::get<MessageEvent>(lines[3].event).id, 1);
    EXPECT_TRUE(std::holds_alternative<RestartEvent>(lines[4].event));
    EXPECT_TRUE(std::holds_alternative<AbortEvent>(lines[5].event));
    EXPECT_TRUE(std::holds_alternative<EndEvent>(lines[6].event));
    EXPECT_EQ(lines[6].number, 9);

    const Report& report = std::get<ReportEvent>(lines[1].event).report;
    EXPECT_EQ(report.format, "ANPD:CD");
    EXPECT_EQ(report.feature, "HOLE1");
    EXPECT_EQ(report.seq, 12);
    EXPECT_EQ(report.decimals, 3);
    EXPECT_EQ(report.decimals17, 4);
    EXPECT_FALSE(report.limit);
    EXPECT_TRUE(report.mmc);
    EXPECT_EQ(report.mmcBonus, 0.02);
    // The JSON key "2" becomes row index 2 of cells, and each array element fills the next column
    // from 0.
    EXPECT_EQ(report.cells[2][0], Variant(10.045));
    EXPECT_EQ(report.cells[2][5], Variant(0.0)) << "a JSON number is a 64-bit float";
    EXPECT_EQ(report.cells[3][0], Variant("a"));
    EXPECT_EQ(report.cells[3][1], Variant(true));
    EXPECT_TRUE(report.cells[3][2].IsNull());
    // Row 3 is given only three cells, yet column 3 can still be read back as Empty, so a row has
    // more slots than the JSON supplies.
    EXPECT_TRUE(report.cells[3][3].IsEmpty()) << "a cell the report does not give";
}

TEST(Scenario, ReportDefaults)
{
    // ParseLine takes a single line and the number to report for it; here only the required
    // "format" and one optional field are given.
    const Report report = std::get<ReportEvent>(ParseLine(R"({"event":"report","format":"A:C","decimals":2})", 1)).report;
    EXPECT_EQ(report.feature, "");
    EXPECT_EQ(report.seq, 0);
    // With "decimals17" absent, it copies "decimals" (2 here) rather than taking a fixed default.
    EXPECT_EQ(report.decimals17, 2) << "rows 1 and 7 follow the ordinary decimals unless given";
    EXPECT_EQ(report.mmcBonus, 0.0);
}

TEST(Scenario, RefusesBadLinesNamingLineAndField)
{
    struct Case {
        const char* line;
        const char* mentions;
    };
    // Each bad line must be refused with a message containing the given fragment. Row keys must be
    // written without leading zeros and must name a report row, so "02" and "18" are both refused.
    // A row array of seven elements is refused, as is a nested array inside a row.
    const Case cases[] = {
        {R"({"event":"report","format":"A:C")", "not valid JSON"},
        {R"([1, 2])", "not a JSON object"},
        {R"({"format":"A:C"})", "\"event\" is missing"},
        {R"({"event":"explode"})", "\"event\" names no known event"},
        {R"({"event":7})", "\"event\" must be a string"},
        {R"({"event":"report"})", "\"format\" is missing"},
        {R"({"event":"report","format":"A:C","seq":"12"})", "\"seq\" must be an integer"},
        {R"({"event":"report","format":"A:C","seq":1.5})", "\"seq\" must be an integer"},
        {R"({"event":"report","format":"A:C","seq":4294967296})", "\"seq\" must be between"},
        {R"({"event":"report","format":"A:C","decimals":-1})", "\"decimals\" must be between"},
        {R"({"event":"report","format":"A:C","limit":"yes"})", "\"limit\" must be true or false"},
        {R"({"event":"report","format":"A:C","mmcBonus":null})", "\"mmcBonus\" must be a number"},
        {R"({"event":"report","format":"A:C","cells":[1]})", "\"cells\" must be an object"},
        {R"({"event":"report","format":"A:C","cells":{"18":[1]}})", "\"cells.18\" is not a report row"},
        {R"({"event":"report","format":"A:C","cells":{"02":[1]}})", "\"cells.02\" is not a report row"},
        {R"({"event":"report","format":"A:C","cells":{"2":[1,2,3,4,5,6,7]}})", "\"cells.2\" must be an array"},
        {R"({"event":"report","format":"A:C","cells":{"2":[1,[2]]}})", "\"cells.2[1]\" must be a number"},
        {R"({"event":"wait","ms":-5})", "\"ms\" must be between"},
        {R"({"event":"message","id":70000})", "\"id\" must be between"},
        {R"({"event":"start","settings":3})", "\"settings\" must be a string"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.line);
        const std::string text = std::string(R"({"event":"start"})") + "\n\n" + c.line + "\n" + R"({"event":"end"})";
        try {
            ParseScenario(text);
            ADD_FAILURE() << "accepted";
        } catch (const zel::Error& error) {
            // Every refusal, whatever the field, carries the same error number; only the
            // description tells the cases apart.
            EXPECT_EQ(error.Number(), 5003);
            EXPECT_NE(error.Description().find("line 3:"), std::string::npos) << error.Description();
            EXPECT_NE(error.Description().find(c.mentions), std::string::npos) << error.Description();
        }
    }
}

TEST(Scenario, ComponentAnswersFromTheCurrentReport)
{
    auto data = std::make_shared<ScenarioInspectionData>();
    // Register stores this instance in the process-wide registry, so creating by name hands back
    // this same object rather than a new one.
    ScenarioInspectionData::Register(data);
    auto created = zel::ComponentRegistry::Instance().CreateAs<zel::InspectionData>("vexlo.vexlo");
    EXPECT_EQ(created.get(), data.get()) << "the player and the monitor share one instance";
    EXPECT_TRUE(created->Initialize(Variant(int32_t{1}), Variant(int32_t{2})));

    // SetReportLine parses one scenario line, with its line number for error messages, and makes
    // that report the one the component answers from.
    data->SetReportLine(kDesignReport, 4);
    EXPECT_EQ(created->ReportFormat(), "ANPD:CD");
    EXPECT_EQ(created->S1D(), "HOLE1");
    // S6A indexes 0, 1 and 2 answer seq, decimals and decimals17 (12, 3 and 4 in the design
    // report); index 3 is refused.
    EXPECT_EQ(created->S6A(0), 12);
    EXPECT_EQ(created->S6A(1), 3);
    EXPECT_EQ(created->S6A(2), 4);
    // s(row, column) reads a report cell: row 2, column 4 is 0.045. Row 17 is a valid row the
    // report leaves out, so it answers Empty; row 18 and column -1 are refused.
    EXPECT_EQ(created->s(2, 4), Variant(0.045));
    EXPECT_TRUE(created->s(17, 5).IsEmpty());
    EXPECT_FALSE(created->limittolerancing());
    EXPECT_TRUE(created->MmcTolerancing());
    EXPECT_EQ(created->MmcBonus(), 0.02);
    EXPECT_THROW(created->S6A(3), zel::Error);
    EXPECT_THROW(created->s(18, 0), zel::Error);
    EXPECT_THROW(created->s(0, -1), zel::Error);

    // A bad line changes nothing, even where its good fields came first.
    EXPECT_THROW(data->SetReportLine(R"({"event":"report","format":"X:Y","feature":"B","seq":"7"})", 5),
                 zel::Error);
    // A well-formed line of a different event is refused as well, since only report lines can
    // replace the report.
    EXPECT_THROW(data->SetReportLine(R"({"event":"end"})", 6), zel::Error);
    EXPECT_EQ(created->ReportFormat(), "ANPD:CD");
    EXPECT_EQ(created->S1D(), "HOLE1");
    // The registry outlives this test, so the registration is removed to keep this instance from
    // answering later creations.
    zel::ComponentRegistry::Instance().Unregister(zel::kInspectionDataProgId);
}

} // namespace
