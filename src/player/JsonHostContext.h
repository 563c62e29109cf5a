// The host context of the project's own host: it answers with the settings
// of the run and prints every call a component makes back to the host as one
// JSON line, e.g. {"call":"MonitorEventPost","id":8,"data":[2,"Monitors\\ZELMonitor"]}.
#pragma once

#include "hostapi/HostContext.h"
#include "player/JsonLineWriter.h"

#include <cstdint>
#include <string>
#include <vector>

namespace zel::player {

// What the context tells a component at Initialize.
struct HostSettings {
    std::string machineKey = "CMM1";
    std::string userKey = "Users\\Operator";
    int32_t language = 1033;
};

class JsonHostContext : public HostContext {
public:
    // out must outlive the context.
    explicit JsonHostContext(JsonLineWriter& out, HostSettings settings = {});

    std::string MachineKey() override { return m_settings.machineKey; }
    // The project's host has no data process of its own; the scenario's
    // inspection data component ignores both.
    Variant CommonDataProcess() override { return int32_t{0}; }
    Variant CommonDataHandle() override { return int32_t{0}; }
    int32_t Language() override { return m_settings.language; }
    std::string UserKey() override { return m_settings.userKey; }

    void MonitorRegisterEvents(const std::string& monitorKey, const std::vector<int16_t>& eventIds) override;
    void MonitorEventPost(int16_t eventId, const EventData& data) override;
    void MonitorMessagePost(const std::string& monitorKey, int16_t message, const std::string& text) override;
    void CommandPostPriority(const std::string& command) override;
    void AgentAbort() override;

private:
    JsonLineWriter& m_out;
    HostSettings m_settings;
};

} // namespace zel::player
