// An inspection host that runs the monitor in its own process: it answers
// the monitor's questions, reports three diameters of the FL-200 flange (the
// last one out of tolerance) and prints every event the monitor posts.
// Usage: zelmon-example-host PART.INI (the part program's settings file).
#include "zel/monitor.h"

#include <QApplication>

#include <iostream>
#include <memory>

namespace {

// The host's context: its answers, and where the monitor's calls land.
class Host : public zel::HostContext {
public:
    std::string MachineKey() override { return "CMM1"; }
    zel::Variant CommonDataProcess() override { return int32_t{0}; }
    zel::Variant CommonDataHandle() override { return int32_t{0}; }
    int32_t Language() override { return 1033; }
    std::string UserKey() override { return "Users\\Operator"; }
    void MonitorRegisterEvents(const std::string& key, const std::vector<int16_t>&) override
    {
        std::cout << "registered " << key << "\n";
    }
    void MonitorEventPost(int16_t id, const zel::EventData& data) override
    {
        std::cout << "event " << id << ":";
        for (const zel::Variant& element : data)
            std::cout << " " << element.ToText();
        std::cout << "\n";
    }
    void MonitorMessagePost(const std::string&, int16_t, const std::string&) override {}
    void CommandPostPriority(const std::string&) override {}
    void AgentAbort() override {}
};

// The report of the feature measured last: a diameter (row 3) against its tolerance.
struct Diameter : zel::InspectionData {
    std::string feature;
    double actual = 0, nominal = 0, tolerance = 0;

    bool Initialize(const zel::Variant&, const zel::Variant&) override { return true; }
    std::string ReportFormat() override { return "ANPMD:D"; }  // columns actual to deviation, row 3
    std::string S1D() override { return feature; }
    int32_t S6A(int16_t index) override { return index == 0 ? 0 : 3; }  // no sequence number, 3 decimals
    zel::Variant s(int16_t row, int16_t column) override
    {
        const double cells[] = {actual, nominal, tolerance, tolerance, actual - nominal};
        return row == 3 && column < 5 ? zel::Variant(cells[column]) : zel::Variant();
    }
    bool limittolerancing() override { return false; }
    bool MmcTolerancing() override { return false; }
    double MmcBonus() override { return 0; }
};

} // namespace

int main(int argc, char** argv)
{
    if (argc != 2) {
        std::cerr << "usage: zelmon-example-host PART.INI\n";
        return 2;
    }
    QApplication application(argc, argv);
    zel::RunProcessStartup();  // the start-up language and the help file
    zel::RegisterComponentLibrary();
    auto report = std::make_shared<Diameter>();
    zel::ComponentRegistry::Instance().Register(zel::kInspectionDataProgId, [report] { return report; });

    auto monitor = zel::ComponentRegistry::Instance().CreateAs<zel::Monitor>(zel::kMonitorProgId);
    if (!monitor->Initialize("Monitors\\ZELMonitor", std::make_shared<Host>()))
        return 1;
    const int16_t programEvent = zel::HostCode(zel::MonitorEvent::Program);
    const int16_t reportEvent = zel::HostCode(zel::MonitorEvent::Report);
    monitor->ProcessEvent(programEvent,  // the program starts
                          std::vector<zel::Variant>{zel::HostCode(zel::ProgramStatus::Start), zel::Variant(), argv[1]});
    for (const auto& [feature, actual, nominal] : {std::tuple{"BORE", 110.021, 110.0},
                                                   std::tuple{"HUB DIA", 157.96, 158.0},
                                                   std::tuple{"HUB OD", 162.13, 162.0}}) {
        report->feature = feature;
        report->actual = actual;
        report->nominal = nominal;
        report->tolerance = 0.1;
        monitor->ProcessEvent(reportEvent, std::vector<zel::Variant>{zel::kReportFeature});  // a feature was reported
        QApplication::processEvents();
    }
    // The program ends: the monitor posts the run's outcome.
    monitor->ProcessEvent(programEvent, std::vector<zel::Variant>{zel::HostCode(zel::ProgramStatus::End)});
    monitor->Terminate();
    return 0;
}
