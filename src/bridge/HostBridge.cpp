/*
 * Serves one host session: each line is parsed into a request, dispatched by method name to
 * create, call, release or report, and answered through the send callback, which also carries the
 * components' notifications. Created objects live in a map keyed by ids that rise from 1.
 * Construction registers this session's inspection data and host application in the global
 * registry. Destruction first releases every object the host left and then unregisters both.
 */
#include "bridge/HostBridge.h"

#include "bridge/ComponentObjects.h"
#include "document/InspectionData.h"
#include "hostapi/HostApplication.h"
#include "hostjson/JsonHostApplication.h"
#include "platform/ComponentRegistry.h"
#include "platform/Error.h"
#include "platform/ErrorNumbers.h"
#include "scenario/ScenarioInspectionData.h"
#include "scenario/ScenarioReader.h"

#include <algorithm>
#include <limits>
#include <optional>

namespace zel::bridge {

namespace {

constexpr const char* kBridgeSource = "zelmon host";

[[noreturn]] void BadParams(const std::string& problem)
{
    throw ProtocolError(rpc::kInvalidParams, "Invalid params: " + problem);
}

// A parameter that must be a text.
std::string TextParam(const nlohmann::json& params, const char* name)
{
    const auto found = params.find(name);
    if (found == params.end() || !found->is_string())
        BadParams(std::string("\"") + name + "\" must be a string");
    return found->get<std::string>();
}

// The object id a request names.
int64_t ObjectId(const nlohmann::json& params)
{
    const auto found = params.find("object");
    if (found == params.end() || !found->is_number_integer())
        BadParams("\"object\" must be the integer id that create answered");
    if (found->is_number_unsigned())
        return static_cast<int64_t>(std::min<uint64_t>(found->get<uint64_t>(), std::numeric_limits<int64_t>::max()));
    return found->get<int64_t>();
}

// The host's notification of a call a component makes on it.
hostjson::HostCallWriter Notifications(const HostBridge::Send& send, std::optional<int32_t> object)
{
    // Captures copies of send and the optional id; with no id, as for the host application, the
    // arguments go out unchanged.
    return [send, object](const std::string& member, Json arguments) {
        // Which object called, so that a host with several monitors can tell them apart.
        if (object)
            arguments["object"] = *object;
        send(Notification(member, std::move(arguments)));
    };
}

} // namespace

HostBridge::HostBridge(Send send, CreateObject create)
    : m_send(std::move(send)),
      m_create(create ? std::move(create) : CreateObject(CreateComponentObject)),
      m_data(std::make_shared<scenario::ScenarioInspectionData>())
{
    scenario::ScenarioInspectionData::Register(m_data);
    hostjson::JsonHostApplication::Register(Notifications(m_send, std::nullopt));
}

HostBridge::~HostBridge()
{
    // Runs first, so each remaining component is terminated while the registrations made in the
    // constructor still exist.
    ReleaseAll();
    // Their factories hold this session's data and its way to the host.
    ComponentRegistry::Instance().Unregister(kInspectionDataProgId);
    ComponentRegistry::Instance().Unregister(kHostApplicationProgId);
}

void HostBridge::Handle(std::string_view line)
{
    // The guard decrements on every exit, an early return or a throw included, so the count falls
    // back to zero once a call that held a modal window has returned.
    ++m_running;
    struct Answered {
        int& running;
        ~Answered() { --running; }
    } answered{m_running};

    Request request;
    try {
        request = ReadRequest(line);
    } catch (const ProtocolError& error) {
        // A line that does not parse is answered with the id the ProtocolError carries, since no
        // request was read.
        m_send(ErrorResponse(error.Id(), error.Code(), error.Message()));
        return;
    }
    Json response;
    try {
        response = ResultResponse(request.id, Dispatch(request));
    } catch (const ProtocolError& error) {
        response = ErrorResponse(request.id, error.Code(), error.Message());
    } catch (const Error& error) {
        response = ErrorResponse(request.id, error);
    } catch (const std::exception& error) {
        // Any other standard exception becomes an internal error with the bridge as its source, so
        // the failing request is still answered.
        response = ErrorResponse(request.id, Error(err::kInternalError, kBridgeSource, error.what()));
    }
    // A notification gets no response, not even when it fails.
    if (!request.notification)
        m_send(response);
}

Json HostBridge::Dispatch(const Request& request)
{
    if (request.method == "create")
        return Create(request.params);
    if (request.method == "call")
        return Call(request.params);
    if (request.method == "release")
        return Release(request.params);
    if (request.method == "report")
        return Report(request.params);
    throw ProtocolError(rpc::kMethodNotFound,
                        "Method not found: " + request.method + " (create, call, release or report)");
}

Json HostBridge::Create(const nlohmann::json& params)
{
    const std::string progId = TextParam(params, "progId");
    // The id advances only after m_create succeeds, so a failed create uses up no id: if the first
    // create fails, the next one to succeed still gets 1.
    const int32_t id = m_nextId;
    m_objects[id] = m_create(progId, Notifications(m_send, id));
    ++m_nextId;
    return {{"object", id}};
}

Json HostBridge::Call(const nlohmann::json& params)
{
    // A copy: the host may release the object while its call holds a modal window open.
    const std::shared_ptr<ComponentObject> object = Object(params);
    const std::string member = TextParam(params, "member");
    const auto args = params.find("args");
    // Without args the member is called with an empty array, that is, with no arguments.
    return object->Call(member, args == params.end() ? nlohmann::json::array() : *args);
}

Json HostBridge::Release(const nlohmann::json& params)
{
    const std::shared_ptr<ComponentObject> object = Object(params);
    // The object leaves the map before Release, so a later request naming this id gets
    // object-required, while the local copy keeps the object alive for its termination.
    m_objects.erase(static_cast<int32_t>(ObjectId(params)));
    object->Release();
    return nullptr;
}

Json HostBridge::Report(const nlohmann::json& params)
{
    try {
        m_data->SetReport(scenario::ReadReportFields(params));
    } catch (const Error& error) {
        // A report whose fields cannot be read is answered as invalid params, carrying the
        // reader's description.
        BadParams(error.Description());
    }
    return nullptr;
}

std::shared_ptr<ComponentObject> HostBridge::Object(const nlohmann::json& params) const
{
    const int64_t id = ObjectId(params);
    const auto found = m_objects.find(static_cast<int32_t>(id));
    // The second test rejects an id that matches a key only after narrowing to 32 bits, such as
    // 4294967297, which narrows to 1.
    if (found == m_objects.end() || found->first != id)
        throw Error(err::kObjectRequired, kBridgeSource, "Object required: there is no object " + std::to_string(id));
    return found->second;
}

void HostBridge::ReleaseAll()
{
    while (!m_objects.empty()) {
        const auto newest = std::prev(m_objects.end());
        const std::shared_ptr<ComponentObject> object = newest->second;
        // Each pass takes the highest id and erases it before Release, so no object is released
        // twice and the loop always shrinks the map.
        m_objects.erase(newest);
        object->Release();
    }
}

} // namespace zel::bridge
