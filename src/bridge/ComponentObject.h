// A component the host created through the bridge, as the host sees it: an
// object whose members are called by name (case-insensitively, as an
// automation interface resolves them) with JSON arguments. A member the
// object lacks raises error 438. Releasing the object terminates the
// component first when it is still initialised, and not before the calls
// running on it (one that holds a modal window open) have returned.
#pragma once

#include "bridge/JsonRpc.h"
#include "bridge/MemberArguments.h"

#include <functional>
#include <map>
#include <string>
#include <string_view>
#include <vector>

namespace zel::bridge {

class ComponentObject {
public:
    // `name` is the class name errors carry as their source ("Monitor").
    explicit ComponentObject(std::string name) : m_name(std::move(name)) {}
    virtual ~ComponentObject() = default;
    ComponentObject(const ComponentObject&) = delete;
    ComponentObject& operator=(const ComponentObject&) = delete;

    const std::string& Name() const { return m_name; }

    // Calls the member with the arguments (a JSON array) and returns its
    // result as JSON. Raises error 438 for an unknown member, ProtocolError
    // -32602 for a wrong number of arguments, and whatever the member raises.
    Json Call(std::string_view member, const nlohmann::json& args);

    // The host let go of the object: the component is terminated now, or
    // once the calls running on it have returned.
    void Release();

protected:
    using Invoke = std::function<Json(const MemberArguments&)>;
    void AddMember(const std::string& member, std::vector<std::string> parameters, Invoke invoke);

    // True while the component holds what Terminate releases.
    virtual bool NeedsTerminate() const { return false; }
    // The component's Terminate; its errors are ignored.
    virtual void Terminate() {}

private:
    struct Member {
        std::string name;
        std::vector<std::string> parameters;
        Invoke invoke;
    };

    void TerminateIfReleased();

    std::string m_name;
    std::map<std::string, Member> m_members;  // by upper-case name
    int m_running = 0;
    bool m_released = false;
};

} // namespace zel::bridge
