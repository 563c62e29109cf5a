// The host bridge's side of a session with one host: answers each request
// line (create, call, release, report) and sends every call the components
// make on the host as a notification. The report cells of each reported
// feature come with the "report" request and are what the inspection data
// component answers until the next one.
#pragma once

#include "bridge/ComponentObject.h"
#include "bridge/JsonRpc.h"

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <string_view>

namespace zel::scenario {
class ScenarioInspectionData;
}

namespace zel::bridge {

class HostBridge {
public:
    // Sends one message (a response or a notification) to the host.
    using Send = std::function<void(const Json& message)>;
    // Creates the object of a ProgID, as CreateComponentObject does.
    using CreateObject =
        std::function<std::shared_ptr<ComponentObject>(std::string_view progId, hostjson::HostCallWriter hostCalls)>;

    // Registers the inspection data component ("Vexlo.Vexlo") and the host
    // application ("Corvath.Application") of the bridge; the components'
    // library must be registered already, unless `create` makes objects of
    // its own.
    explicit HostBridge(Send send, CreateObject create = nullptr);
    // Releases what the host left (see ReleaseAll) and unregisters the
    // bridge's inspection data component and host application.
    ~HostBridge();
    HostBridge(const HostBridge&) = delete;
    HostBridge& operator=(const HostBridge&) = delete;

    // Answers one line of the host: the result, or the error, as a response
    // with the request's id; nothing for a notification. A call that opens a
    // modal window returns (and answers) only when the window closes.
    void Handle(std::string_view line);

    // Requests being answered now: more than one while a call holds a modal
    // window open and further lines are answered inside it.
    int RequestsRunning() const { return m_running; }

    // Releases every object the host still holds, newest first, terminating
    // each component that is still initialised as Terminate does.
    void ReleaseAll();

private:
    Json Dispatch(const Request& request);
    Json Create(const nlohmann::json& params);
    Json Call(const nlohmann::json& params);
    Json Release(const nlohmann::json& params);
    Json Report(const nlohmann::json& params);
    // The object params names; error 424 when there is none by that id.
    std::shared_ptr<ComponentObject> Object(const nlohmann::json& params) const;

    Send m_send;
    CreateObject m_create;
    std::shared_ptr<scenario::ScenarioInspectionData> m_data;
    std::map<int32_t, std::shared_ptr<ComponentObject>> m_objects;
    int32_t m_nextId = 1;
    int m_running = 0;
};

} // namespace zel::bridge
