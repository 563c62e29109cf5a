/*
 * Answers report queries from one held Report and shares that one object with whoever creates it
 * by ProgId. Register installs a factory that always returns the same instance. SetReportLine and
 * SetReport replace the report as a whole, and the query overrides read its fields. S6A and s
 * check the index or cell before reading and raise a subscript error otherwise. ApplyReport stores
 * a report and then hands the data to the slide show with the row and column flags decoded from
 * it.
 */
#include "scenario/ScenarioInspectionData.h"

#include "document/Evaluation.h"
#include "document/SlideShow.h"
#include "platform/Error.h"
#include "platform/ErrorNumbers.h"
#include "scenario/ScenarioReader.h"

namespace zel::scenario {

namespace {

// The source is "Vexlo." plus the member name, so the error says which query was out of range,
// e.g. "Vexlo.s".
Error OutOfRange(const std::string& member, const std::string& what)
{
    return Error(err::kSubscriptOutOfRange, "Vexlo." + member, "Subscript out of range: " + what);
}

} // namespace

void ScenarioInspectionData::Register(std::shared_ptr<ScenarioInspectionData> instance)
{
    // The lambda holds its own copy of the shared pointer, so each creation hands out the same
    // object and that copy keeps it alive.
    ComponentRegistry::Instance().Register(kInspectionDataProgId,
                                           [instance] { return std::shared_ptr<Component>(instance); });
}

void ScenarioInspectionData::SetReportLine(std::string_view jsonLine, int lineNumber)
{
    Event event = ParseLine(jsonLine, lineNumber);
    // ParseLine accepts every event kind, so anything other than a report is refused here; the
    // throw comes before m_report is touched, which leaves the current report as it was.
    auto* report = std::get_if<ReportEvent>(&event);
    if (!report)
        throw Error(err::kScenarioSyntax, "Scenario",
                    "line " + std::to_string(lineNumber) + ": field \"event\" must be \"report\"");
    m_report = std::move(report->report);
}

bool ScenarioInspectionData::Initialize(const Variant&, const Variant&)
{
    // The scenario needs no connection to a host's data.
    return true;
}

int32_t ScenarioInspectionData::S6A(int16_t index)
{
    switch (index) {
    case 0: return m_report.seq;
    case 1: return m_report.decimals;
    case 2: return m_report.decimals17;
    default: throw OutOfRange("S6A", "index " + std::to_string(index));
    }
}

Variant ScenarioInspectionData::s(int16_t row, int16_t column)
{
    // Both bounds are checked before the casts to size_t, because a negative row such as -1 would
    // otherwise turn into a huge index.
    if (row < 0 || row >= kRows || column < 0 || column >= kColumns)
        throw OutOfRange("s", "cell (" + std::to_string(row) + ", " + std::to_string(column) + ")");
    return m_report.cells[static_cast<size_t>(row)][static_cast<size_t>(column)];
}

int32_t ApplyReport(SlideShow& show, ScenarioInspectionData& data, Report report)
{
    data.SetReport(std::move(report));
    // The format is read back from the report just stored, so SetReport has to come before the
    // decode.
    const ReportFlags flags = DecodeReportFormat(data.ReportFormat());
    return show.UpdateReport(data, flags.bRows, flags.bCols);
}

} // namespace zel::scenario
