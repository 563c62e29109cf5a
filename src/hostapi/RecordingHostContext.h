// A host context that answers with fixed settings and records every call a
// component makes back to the host, for tests and for the command-line host
// that prints what a monitor posts.
#pragma once

#include "hostapi/HostContext.h"

#include <cstdint>
#include <string>
#include <vector>

namespace zel {

// Each callback appends to its own vector in call order and nothing is forwarded or cleared, so
// the lists grow for the object's lifetime and show what was sent and in what sequence.
class RecordingHostContext : public HostContext {
public:
    struct Registration {
        std::string monitorKey;
        std::vector<int16_t> eventIds;
    };
    // The data is copied into the vector, so later changes by the caller leave the recorded event
    // unchanged.
    struct PostedEvent {
        int16_t eventId;
        EventData data;
    };
    struct PostedMessage {
        std::string monitorKey;
        int16_t message;
        std::string text;
    };

    // What the context answers; tests set them before Initialize.
    std::string machineKey = "MACHINE";
    // Both handles answer an int32_t zero unless a test assigns another value.
    Variant commonDataProcess = int32_t{0};
    Variant commonDataHandle = int32_t{0};
    int32_t language = 1033;
    std::string userKey = "Users\\Default";

    std::string MachineKey() override { return machineKey; }
    Variant CommonDataProcess() override { return commonDataProcess; }
    Variant CommonDataHandle() override { return commonDataHandle; }
    int32_t Language() override { return language; }
    std::string UserKey() override { return userKey; }

    // The event ids are stored as given; duplicates or an empty list are recorded without checks.
    void MonitorRegisterEvents(const std::string& monitorKey, const std::vector<int16_t>& eventIds) override
    {
        m_registrations.push_back({monitorKey, eventIds});
    }
    void MonitorEventPost(int16_t eventId, const EventData& data) override
    {
        m_events.push_back({eventId, data});
    }
    void MonitorMessagePost(const std::string& monitorKey, int16_t message, const std::string& text) override
    {
        m_messages.push_back({monitorKey, message, text});
    }
    void CommandPostPriority(const std::string& command) override { m_commands.push_back(command); }
    // An abort only raises the count; it has no data to keep.
    void AgentAbort() override { ++m_abortCount; }

    // These return references to the live vectors, which keep growing as further calls arrive.
    const std::vector<Registration>& Registrations() const { return m_registrations; }
    const std::vector<PostedEvent>& Events() const { return m_events; }
    const std::vector<PostedMessage>& Messages() const { return m_messages; }
    const std::vector<std::string>& Commands() const { return m_commands; }
    int AbortCount() const { return m_abortCount; }

private:
    std::vector<Registration> m_registrations;
    std::vector<PostedEvent> m_events;
    std::vector<PostedMessage> m_messages;
    std::vector<std::string> m_commands;
    int m_abortCount = 0;
};

} // namespace zel
