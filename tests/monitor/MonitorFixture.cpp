/*
 * Sets up and drives a monitor component the way a host would, inside a private test environment.
 * SetUp fixes three environment values, registers the component factories and the shared
 * inspection data, creates the history folder and writes the station, drive and monitor settings.
 * Initialize must run before Start, End, Abort or Report, since they all dereference monitor.
 * Program events go out as id 2, where the first element's code is 0 to start, 1 to end and 2 to
 * abort. Reports are stored in the shared data first and then announced as an id 11 event with
 * "RP". Posted reads back what the recording context received.
 */
#include "MonitorFixture.h"

#include "controls/ScreenCapture.h"
#include "graphics/GraphicsComponents.h"
#include "platform/RegEntry.h"
#include "platform/modStringRes.h"

#include <fstream>

namespace zeltest {

void MonitorTest::SetUp()
{
    // Set returns the environment, so the three variables are chained; they are restored when the
    // fixture's ScopedEnvironment goes away.
    environment.Set("ZELMON_DECIMAL", ".").Set("ZELMON_SHORT_DATE", "M/d/yyyy").Set("ZELMON_LONG_TIME", "h:mm:ss tt");
    zel::RegisterGraphicsComponents();
    zel::RegisterScreenCapture();
    zel::RegisterMonitorComponents();
    // The monitor reads reports from this shared object, which is why Report stores into data
    // before raising the event.
    zel::scenario::ScenarioInspectionData::Register(data);
    zel::SetResourceLanguage(1033);
    std::filesystem::create_directories(HistoryDir());
    // Drive C maps to examples/cmm in the source tree, so kFlangeSettings is resolved below that
    // folder.
    Set("Platform\\Drives", "C", (std::filesystem::path(ZEL_SOURCE_DIR) / "examples" / "cmm").string());
    Set("ZelStation", "HistoryDirectory", HistoryDir().string());
    Set(kMonitorKey, "Name", "Line 7");
    Set(kMonitorKey, "ProgID", "ZELMonitor.Monitor");
    // Must be set before Initialize, which hands this context to the monitor.
    context->userKey = kUserKey;
    context->machineKey = "CMM1";
}

void MonitorTest::TearDown()
{
    // Terminate is called only if Initialize or a test created a monitor.
    if (monitor)
        monitor->Terminate();
    monitor.reset();
}

void MonitorTest::Set(const std::string& key, const std::string& name, const std::string& value)
{
    // Each call uses a fresh RegEntry; CreateKey runs first so the value can be written into a key
    // that did not exist yet.
    zel::RegEntry registry;
    registry.CreateKey(key);
    registry.SetString(name, value);
}

std::string MonitorTest::Get(const std::string& key, const std::string& name) const
{
    zel::RegEntry registry;
    // A missing key gives an empty string instead of opening a key that is not there.
    if (!registry.TestKey(key))
        return {};
    registry.OpenKey(key);
    return registry.GetString(name);
}

bool MonitorTest::Initialize()
{
    // Replaces any earlier monitor, so tests can initialise several times in a row.
    monitor = zel::ComponentRegistry::Instance().CreateAs<zel::Monitor>(zel::kMonitorProgId);
    return monitor->Initialize(kMonitorKey, context);
}

void MonitorTest::Start(const std::string& settingsFile)
{
    // Code 0 starts a run; the settings file travels as the third element, and the second element
    // is left empty.
    monitor->ProcessEvent(2, zel::Variant(std::vector<zel::Variant>{zel::Variant(int16_t{0}), zel::Variant(),
                                                                    zel::Variant(settingsFile)}));
}

void MonitorTest::End()
{
    monitor->ProcessEvent(2, zel::Variant(std::vector<zel::Variant>{zel::Variant(int16_t{1})}));
}

void MonitorTest::Abort()
{
    monitor->ProcessEvent(2, zel::Variant(std::vector<zel::Variant>{zel::Variant(int16_t{2})}));
}

void MonitorTest::Report(zel::scenario::Report report)
{
    // The report must be stored before event 11 arrives, because the monitor reads it while
    // handling "RP".
    data->SetReport(std::move(report));
    monitor->ProcessEvent(11, zel::Variant(std::vector<zel::Variant>{zel::Variant("RP")}));
}

void MonitorTest::ReportBore(double deviation)
{
    zel::scenario::Report report;
    report.format = "ANPMD:D";
    report.feature = "BORE";
    report.seq = 10;
    // Row 3 holds, in order, 110 plus the deviation, 110, the tolerance 0.054, 0, the deviation
    // and 0. For example, a deviation of 0.2 gives 110.2 and 0.2, well past 0.054.
    const double cells[] = {110 + deviation, 110.0, 0.054, 0.0, deviation, 0.0};
    for (int column = 0; column < 6; ++column)
        report.cells[3][static_cast<size_t>(column)] = zel::Variant(cells[column]);
    Report(std::move(report));
}

std::vector<zel::EventData> MonitorTest::Posted(int16_t eventId) const
{
    std::vector<zel::EventData> posted;
    // Keeps only the payloads, in the order the context recorded them.
    for (const auto& event : context->Events())
        if (event.eventId == eventId)
            posted.push_back(event.data);
    return posted;
}

std::string MonitorTest::WriteSettings(const std::string& name, const std::string& slideShow) const
{
    const auto file = temp / name;
    // Binary mode keeps the explicit CRLF line ends exactly as written.
    std::ofstream out(file, std::ios::binary);
    out << "[Part]\r\nName=Test part\r\n";
    // An empty slideShow writes no [SlideShow] section, so the part names no show at all.
    if (!slideShow.empty())
        out << "[SlideShow]\r\nFile=" << slideShow << "\r\n";
    return file.string();
}

} // namespace zeltest
