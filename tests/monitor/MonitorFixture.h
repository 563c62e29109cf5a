// A monitor as a host would create it, with everything around it private to
// the test: a settings store with a station and a monitor key, drive C:
// mapped to the example installation, a history folder, a recording host
// context, the scenario's inspection data and recorded message boxes.
#pragma once

#include "components/Monitor.h"
#include "hostapi/RecordingHostContext.h"
#include "platform/Diagnostics.h"
#include "scenario/ScenarioEvent.h"
#include "scenario/ScenarioInspectionData.h"
#include "support/RecordingMessageBox.h"
#include "support/ScopedEnvironment.h"
#include "support/TestSupport.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

namespace zeltest {

inline constexpr const char* kMonitorKey = "Monitors\\ZELMonitor";
inline constexpr const char* kUserKey = "Users\\Operator";
inline constexpr const char* kFlangeSettings = "C:\\Programs\\FL200\\FL200.INI";

class MonitorTest : public ::testing::Test {
protected:
    void SetUp() override;
    void TearDown() override;

    // Writes a setting below the settings base.
    void Set(const std::string& key, const std::string& name, const std::string& value);
    std::string Get(const std::string& key, const std::string& name) const;

    // Creates the monitor and initialises it under kMonitorKey.
    bool Initialize();
    void Start(const std::string& settingsFile = kFlangeSettings);
    void End();
    void Abort();
    // A report of the bore: deviation `deviation` against a tolerance of 0.054.
    void ReportBore(double deviation);
    void Report(zel::scenario::Report report);

    // Events the monitor posted with this id.
    std::vector<zel::EventData> Posted(int16_t eventId) const;
    // A part program settings file in the test folder naming `slideShow`.
    std::string WriteSettings(const std::string& name, const std::string& slideShow) const;
    std::filesystem::path HistoryDir() const { return temp / "history"; }

    TempDir temp;
    ScopedEnvironment environment;
    zeltest::RecordingMessageBox boxes;
    zel::CollectedDiagnostics written;  // what the files a test writes itself report
    std::shared_ptr<zel::RecordingHostContext> context = std::make_shared<zel::RecordingHostContext>();
    std::shared_ptr<zel::scenario::ScenarioInspectionData> data =
        std::make_shared<zel::scenario::ScenarioInspectionData>();
    std::shared_ptr<zel::Monitor> monitor;
};

} // namespace zeltest
