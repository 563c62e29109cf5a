// The host's context object as the components see it: what the host tells a
// monitor at Initialize (machine, language, user key, the inspection data
// handles) and the calls a monitor makes back (event registration, event and
// message posting, machine commands). The host implements it.
#pragma once

#include "hostapi/HostCodes.h"
#include "platform/Variant.h"

#include <cstdint>
#include <string>
#include <vector>

namespace zel {

// Event data exchanged with the host: a zero-based array of typed values.
using EventData = std::vector<Variant>;

class HostContext {
public:
    virtual ~HostContext() = default;

    virtual std::string MachineKey() = 0;
    // Handed unchanged to the inspection data component's Initialize.
    virtual Variant CommonDataProcess() = 0;
    virtual Variant CommonDataHandle() = 0;
    // Language identifier (LCID) that selects the resource strings.
    virtual int32_t Language() = 0;
    // Registry path of the current user's key, relative to the settings base.
    virtual std::string UserKey() = 0;

    // After this the host calls ProcessEvent of the monitor with these ids.
    virtual void MonitorRegisterEvents(const std::string& monitorKey,
                                       const std::vector<int16_t>& eventIds) = 0;
    virtual void MonitorEventPost(int16_t eventId, const EventData& data) = 0;
    // Passes a message (1 = show) to the sibling monitor with that key.
    virtual void MonitorMessagePost(const std::string& monitorKey, int16_t message,
                                    const std::string& text) = 0;
    // Runs a machine command; "%&C" clears the machine's errors.
    virtual void CommandPostPriority(const std::string& command) = 0;
    // Aborts the running part program.
    virtual void AgentAbort() = 0;
};

} // namespace zel
