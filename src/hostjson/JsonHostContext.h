// The host context of the project's own hosts: it answers with the settings
// it was given and tells every call a component makes back to the host as
// JSON, e.g. {"call":"MonitorEventPost","id":8,"data":[2,"Monitors\\ZELMonitor"]}
// on a line of a scenario run, or a notification of the host bridge.
#pragma once

#include "hostapi/HostContext.h"
#include "hostjson/JsonLineWriter.h"

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace zel::hostjson {

// What the context tells a component at Initialize. An answer left out is a
// member the context lacks: asking for it raises error 438, as a host's
// object without that member would.
struct HostSettings {
    std::optional<std::string> machineKey = "CMM1";
    std::optional<std::string> userKey = "Users\\Operator";
    std::optional<int32_t> language = 1033;
    // The project's host has no data process of its own; the scenario's
    // inspection data component ignores both.
    std::optional<Variant> commonDataProcess = Variant(int32_t{0});
    std::optional<Variant> commonDataHandle = Variant(int32_t{0});
};

class JsonHostContext : public HostContext {
public:
    explicit JsonHostContext(HostCallWriter write, HostSettings settings = {});
    // Prints each call as a line of out, which must outlive the context.
    explicit JsonHostContext(JsonLineWriter& out, HostSettings settings = {});

    std::string MachineKey() override;
    Variant CommonDataProcess() override;
    Variant CommonDataHandle() override;
    int32_t Language() override;
    std::string UserKey() override;

    void MonitorRegisterEvents(const std::string& monitorKey, const std::vector<int16_t>& eventIds) override;
    void MonitorEventPost(int16_t eventId, const EventData& data) override;
    void MonitorMessagePost(const std::string& monitorKey, int16_t message, const std::string& text) override;
    void CommandPostPriority(const std::string& command) override;
    void AgentAbort() override;

private:
    HostCallWriter m_write;
    HostSettings m_settings;
};

} // namespace zel::hostjson
