// The host application of the project's own hosts ("Corvath.Application"):
// the settings dialog tells it that a monitor's settings were stored anew,
// which a scenario run prints as {"call":"MonitorPropertiesUpdated","key":K}
// and the host bridge sends on as a notification.
#pragma once

#include "hostapi/HostApplication.h"
#include "hostjson/JsonLineWriter.h"

namespace zel::hostjson {

class JsonHostApplication : public HostApplication {
public:
    explicit JsonHostApplication(HostCallWriter write) : m_write(std::move(write)) {}

    void MonitorPropertiesUpdated(const std::string& monitorKey) override;

    // Makes "Corvath.Application" create one that tells write.
    static void Register(HostCallWriter write);
    // The same, printing to out, which must outlive the registration.
    static void Register(JsonLineWriter& out) { Register(CallLines(out)); }

private:
    HostCallWriter m_write;
};

} // namespace zel::hostjson
