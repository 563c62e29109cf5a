// What the status monitor and the settings dialogs need around them in a
// test, private to it: a settings store, a recording host context and host
// application, recorded message boxes and help, standard dialogs answered
// from queues, a clock that moves only when told, and fixed regional
// settings and time zone.
#pragma once

#include "components/StandardDialogs.h"
#include "components/StatusMonitorClock.h"
#include "hostapi/HostApplication.h"
#include "hostapi/RecordingHostContext.h"
#include "platform/HelpViewer.h"
#include "scenario/ScenarioInspectionData.h"
#include "support/RecordingMessageBox.h"
#include "support/ScopedEnvironment.h"
#include "support/TestSupport.h"

#include <gtest/gtest.h>

#include <deque>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace zeltest {

inline constexpr const char* kStatusKey = "Monitors\\ZELStatus";
inline constexpr const char* kMonitorKey = "Monitors\\ZELMonitor";
inline constexpr const char* kUserKey = "Users\\Operator";
inline constexpr const char* kStatusLayoutKey = "Users\\Operator\\Layout\\ZELStatusMonitor";

// Answers the standard dialogs from queued answers (nullopt: cancelled) and
// records what each was opened with. An empty queue cancels.
class ScriptedDialogs : public zel::StandardDialogs {
public:
    std::optional<int32_t> ChooseColor(int32_t initial) override;
    std::optional<std::string> OpenFile(const zel::OpenFileRequest& request) override;

    std::deque<std::optional<int32_t>> colors;
    std::deque<std::optional<std::string>> files;
    std::vector<int32_t> colorRequests;
    std::vector<zel::OpenFileRequest> fileRequests;
};

// The host application the settings dialog notifies.
class RecordingHostApplication : public zel::HostApplication {
public:
    void MonitorPropertiesUpdated(const std::string& monitorKey) override { updated.push_back(monitorKey); }
    std::vector<std::string> updated;
};

class ComponentsTest : public ::testing::Test {
protected:
    ComponentsTest();
    ~ComponentsTest() override;

    void Set(const std::string& key, const std::string& name, const std::string& value);
    // Empty for a missing key or value; nullopt tells a missing value apart.
    std::optional<std::string> Get(const std::string& key, const std::string& name) const;
    // A file in the test folder with these bytes; its path.
    std::string WriteFile(const std::string& name, const std::string& bytes) const;

    // The titles of the message boxes shown so far.
    std::vector<std::string> BoxTitles() const;

    TempDir temp;
    ScopedEnvironment environment;
    zeltest::RecordingMessageBox boxes;
    zel::RecordingHelpViewer help;
    std::shared_ptr<zel::RecordingHostContext> context = std::make_shared<zel::RecordingHostContext>();
    std::shared_ptr<zel::scenario::ScenarioInspectionData> data =
        std::make_shared<zel::scenario::ScenarioInspectionData>();
    std::shared_ptr<RecordingHostApplication> application = std::make_shared<RecordingHostApplication>();
    std::shared_ptr<ScriptedDialogs> dialogs = std::make_shared<ScriptedDialogs>();
    // 2024-03-05 14:07:09 UTC, the time zone of every test.
    std::shared_ptr<zel::ManualClock> clock;
};

} // namespace zeltest
