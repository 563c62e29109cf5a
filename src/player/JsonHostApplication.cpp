/*
 * Prints the host's MonitorPropertiesUpdated notification as a JSON line and registers a factory
 * for this application.
 */
#include "player/JsonHostApplication.h"

#include "platform/ComponentRegistry.h"

namespace zel::player {

void JsonHostApplication::MonitorPropertiesUpdated(const std::string& monitorKey)
{
    m_out.Write({{"call", "MonitorPropertiesUpdated"}, {"key", monitorKey}});
}

void JsonHostApplication::Register(JsonLineWriter& out)
{
    // The factory captures out by reference, so every instance it creates shares that writer.
    ComponentRegistry::Instance().Register(kHostApplicationProgId,
                                           [&out] { return std::make_shared<JsonHostApplication>(out); });
}

} // namespace zel::player
