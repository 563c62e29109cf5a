/*
 * Turns each callback a component makes to the host into one JSON line, with "call" first and the
 * arguments in order. All lines go through the one writer, so they stay in call order.
 */
#include "player/JsonHostContext.h"

#include <utility>

namespace zel::player {

JsonHostContext::JsonHostContext(JsonLineWriter& out, HostSettings settings)
    : m_out(out), m_settings(std::move(settings))
{
}

void JsonHostContext::MonitorRegisterEvents(const std::string& monitorKey, const std::vector<int16_t>& eventIds)
{
    // The event ids are written as a JSON array of numbers.
    m_out.Write({{"call", "MonitorRegisterEvents"}, {"key", monitorKey}, {"events", eventIds}});
}

void JsonHostContext::MonitorEventPost(int16_t eventId, const EventData& data)
{
    // Each element goes through ToJson, so an event without data prints "data":[] rather than
    // null.
    Json elements = Json::array();
    for (const Variant& element : data)
        elements.push_back(ToJson(element));
    m_out.Write({{"call", "MonitorEventPost"}, {"id", eventId}, {"data", std::move(elements)}});
}

void JsonHostContext::MonitorMessagePost(const std::string& monitorKey, int16_t message, const std::string& text)
{
    m_out.Write({{"call", "MonitorMessagePost"}, {"key", monitorKey}, {"message", message}, {"text", text}});
}

void JsonHostContext::CommandPostPriority(const std::string& command)
{
    m_out.Write({{"call", "CommandPostPriority"}, {"command", command}});
}

void JsonHostContext::AgentAbort()
{
    m_out.Write({{"call", "AgentAbort"}});
}

} // namespace zel::player
