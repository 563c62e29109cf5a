// The host application of the project's own host ("Corvath.Application"):
// the settings dialog tells it that a monitor's settings were stored anew,
// which a scenario run prints as {"call":"MonitorPropertiesUpdated","key":K}.
#pragma once

#include "hostapi/HostApplication.h"
#include "player/JsonLineWriter.h"

namespace zel::player {

class JsonHostApplication : public HostApplication {
public:
    // out must outlive the application.
    explicit JsonHostApplication(JsonLineWriter& out) : m_out(out) {}

    void MonitorPropertiesUpdated(const std::string& monitorKey) override;

    // Makes "Corvath.Application" create one that prints to out.
    static void Register(JsonLineWriter& out);

private:
    JsonLineWriter& m_out;
};

} // namespace zel::player
