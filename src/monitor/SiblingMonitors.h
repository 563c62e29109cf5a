// Finds the other monitors configured beside this one (the keys next to the
// monitor key whose ProgID value names them) and asks the host to show one.
// The key found for the last ProgID looked up is kept, so repeated presses of
// one button search the settings once.
#pragma once

#include <string>

namespace zel {

class HostContext;

// The sibling monitors the toolbar offers a button for.
inline constexpr const char* kPromptMonitorProgId = "Corvath.PromptMonitor";
inline constexpr const char* kReportMonitorProgId = "Lumeno.ReportMonitor";
inline constexpr const char* kStatusMonitorProgId = "ZELMonitor.StatusMonitor";
inline constexpr const char* kRealTimeStatsProgId = "Pradix.RTSMonitor";

class SiblingMonitors {
public:
    // The sibling with sProgId beside sMonitorKey; with a context, message 1
    // (show) is posted to it through the host. False when there is none, and
    // for a monitor key without "\" (it has no parent to look in).
    bool Find(const std::string& sMonitorKey, const std::string& sProgId, HostContext* postTo);

    const std::string& CachedKey() const { return m_key; }
    const std::string& CachedProgId() const { return m_progId; }

private:
    bool Search(const std::string& sMonitorKey, const std::string& sProgId);

    std::string m_key;  // empty while the lookup has not succeeded
    std::string m_progId;
};

} // namespace zel
