// The inspection data component of the project's own host: it answers the
// report queries from the scenario report it was last given. Registered as
// "Vexlo.Vexlo" by the scenario player and the command-line host.
#pragma once

#include "document/InspectionData.h"
#include "scenario/ScenarioEvent.h"

#include <memory>
#include <string_view>

namespace zel {
class SlideShow;
}

namespace zel::scenario {

class ScenarioInspectionData : public InspectionData {
public:
    // Makes "Vexlo.Vexlo" create this one shared instance, so that whoever
    // feeds it reports and the monitor that created it see the same data.
    static void Register(std::shared_ptr<ScenarioInspectionData> instance);

    // Replaces the current report as a whole.
    void SetReport(Report report) { m_report = std::move(report); }
    // Reads a report event line and makes it the current report; a line that
    // is not a valid report raises error 5003 and leaves the current report.
    void SetReportLine(std::string_view jsonLine, int lineNumber);
    const Report& CurrentReport() const { return m_report; }

    bool Initialize(const Variant& commonDataProcess, const Variant& commonDataHandle) override;
    std::string ReportFormat() override { return m_report.format; }
    std::string S1D() override { return m_report.feature; }
    // Error 9 for an index other than 0, 1 or 2.
    int32_t S6A(int16_t index) override;
    // Error 9 for a row outside 0..17 or a column outside 0..5.
    Variant s(int16_t row, int16_t column) override;
    bool limittolerancing() override { return m_report.limit; }
    bool MmcTolerancing() override { return m_report.mmc; }
    double MmcBonus() override { return m_report.mmcBonus; }

private:
    Report m_report;
};

// Makes the report current and dispatches it to the show as the monitor does
// for a report event: the format decoded into row and column flags first.
// Returns the number of icons updated; a failing feature match raises.
int32_t ApplyReport(SlideShow& show, ScenarioInspectionData& data, Report report);

} // namespace zel::scenario
