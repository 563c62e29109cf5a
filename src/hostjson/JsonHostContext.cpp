/*
 * Implements the JSON host context. The five getters return the matching field of the settings
 * given at construction, and raise kMemberNotSupported when that field was left empty. The five
 * calls pack their arguments as named JSON fields and hand them, with the member's name, to the
 * writer. The writer alone decides where a call goes, and the context keeps no other state.
 */
#include "hostjson/JsonHostContext.h"

#include "platform/Error.h"
#include "platform/ErrorNumbers.h"

#include <utility>

namespace zel::hostjson {

namespace {

// Unwraps one settings answer. An empty optional means the host lacks that member, so the error
// names it as "HostContext.<member>" and carries the text a host object without that member gives.
template <class T>
T Answer(const std::optional<T>& answer, const char* member)
{
    if (!answer)
        throw Error(err::kMemberNotSupported, std::string("HostContext.") + member,
                    "Object doesn't support this property or method");
    return *answer;
}

} // namespace

JsonHostContext::JsonHostContext(HostCallWriter write, HostSettings settings)
    : m_write(std::move(write)), m_settings(std::move(settings))
{
}

// Wraps out in CallLines, so each call becomes one {"call":...} line; the writer holds out by
// reference.
JsonHostContext::JsonHostContext(JsonLineWriter& out, HostSettings settings)
    : JsonHostContext(CallLines(out), std::move(settings))
{
}

std::string JsonHostContext::MachineKey()
{
    return Answer(m_settings.machineKey, "MachineKey");
}

Variant JsonHostContext::CommonDataProcess()
{
    return Answer(m_settings.commonDataProcess, "CommonDataProcess");
}

Variant JsonHostContext::CommonDataHandle()
{
    return Answer(m_settings.commonDataHandle, "CommonDataHandle");
}

int32_t JsonHostContext::Language()
{
    return Answer(m_settings.language, "Language");
}

std::string JsonHostContext::UserKey()
{
    return Answer(m_settings.userKey, "UserKey");
}

void JsonHostContext::MonitorRegisterEvents(const std::string& monitorKey, const std::vector<int16_t>& eventIds)
{
    // The vector becomes a JSON array of numbers, e.g. {"key":K,"events":[3,8]}.
    m_write("MonitorRegisterEvents", {{"key", monitorKey}, {"events", eventIds}});
}

void JsonHostContext::MonitorEventPost(int16_t eventId, const EventData& data)
{
    // Starting from an empty array makes an empty EventData give "data":[] and not null; each
    // element goes through ToJson, so dates become text and objects null.
    Json elements = Json::array();
    for (const Variant& element : data)
        elements.push_back(ToJson(element));
    m_write("MonitorEventPost", {{"id", eventId}, {"data", std::move(elements)}});
}

void JsonHostContext::MonitorMessagePost(const std::string& monitorKey, int16_t message, const std::string& text)
{
    m_write("MonitorMessagePost", {{"key", monitorKey}, {"message", message}, {"text", text}});
}

void JsonHostContext::CommandPostPriority(const std::string& command)
{
    m_write("CommandPostPriority", {{"command", command}});
}

void JsonHostContext::AgentAbort()
{
    // An empty object adds no fields, so the line is just {"call":"AgentAbort"}.
    m_write("AgentAbort", Json::object());
}

} // namespace zel::hostjson
