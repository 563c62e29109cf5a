/*
 * Implements the host application by writing each MonitorPropertiesUpdated call as a message
 * carrying the monitor key, and registers its factory under the host ProgID.
 */
#include "hostjson/JsonHostApplication.h"

#include "platform/ComponentRegistry.h"

namespace zel::hostjson {

void JsonHostApplication::MonitorPropertiesUpdated(const std::string& monitorKey)
{
    m_write("MonitorPropertiesUpdated", {{"key", monitorKey}});
}

void JsonHostApplication::Register(HostCallWriter write)
{
    // Each created instance gets its own copy of the captured writer.
    ComponentRegistry::Instance().Register(kHostApplicationProgId, [write = std::move(write)] {
        return std::make_shared<JsonHostApplication>(write);
    });
}

} // namespace zel::hostjson
