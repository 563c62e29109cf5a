// The host application, created by the settings dialog through the ProgID
// "Corvath.Application" only to tell the host that a monitor's settings were
// stored anew.
#pragma once

#include "platform/ComponentRegistry.h"

#include <string>

namespace zel {

inline constexpr const char* kHostApplicationProgId = "Corvath.Application";

class HostApplication : public Component {
public:
    virtual void MonitorPropertiesUpdated(const std::string& monitorKey) = 0;
};

} // namespace zel
