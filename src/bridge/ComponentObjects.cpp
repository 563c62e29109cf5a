/*
 * Wraps each component the host may create in a ComponentObject whose members unpack their JSON
 * arguments through MemberArguments and forward them to the component's own method.
 * CreateComponentObject picks the wrapper by comparing the ProgID without regard to ASCII case and
 * builds the component through the registry. Monitor and StatusMonitor share one template, which
 * receives the writer that reports the component's calls on the host context. Members that only
 * one of the two offers are added in a compile-time branch. Only the two monitor wrappers override
 * NeedsTerminate and Terminate, so releasing a property page or an EditPIF object terminates
 * nothing.
 */
#include "bridge/ComponentObjects.h"

#include "components/EditPIF.h"
#include "components/Monitor.h"
#include "components/PropertyPage.h"
#include "components/StatusMonitor.h"
#include "hostjson/JsonHostContext.h"
#include "platform/ComponentRegistry.h"
#include "platform/Error.h"
#include "platform/ErrorNumbers.h"
#include "platform/TextUtil.h"

#include <functional>
#include <optional>
#include <type_traits>

namespace zel::bridge {

namespace {

// Whether the component still holds what its Terminate releases.
bool HoldsResources(const Monitor& monitor)
{
    // Either a context or a controller still held means Terminate is needed; only when both are
    // empty does a release skip it.
    return monitor.Context() || monitor.Controller();
}

bool HoldsResources(const StatusMonitor& monitor)
{
    return monitor.Context() || monitor.Window();
}

// The host context object of Initialize: its answers, each read as the
// context member's type; an answer left out is a member the context lacks.
// Null is no context at all.
std::shared_ptr<HostContext> ReadContext(const MemberArguments& arguments, size_t index,
                                         const hostjson::HostCallWriter& hostCalls, const std::string& source)
{
    // Null means Initialize runs without a context, and the component is handed a null pointer.
    const nlohmann::json& object = arguments.Raw(index);
    if (object.is_null())
        return nullptr;
    // Any other non-object value is reported through Mismatch, with an example of the expected
    // shape.
    if (!object.is_object())
        arguments.Mismatch(index, "a context object such as {\"machineKey\":\"CMM1\",\"userKey\":\"Users\\\\Operator\","
                                  "\"language\":1033}");
    // Each answer is read as the argument of a member of that type would be.
    const auto answer = [&](const char* field, auto read) {
        using T = decltype(read(std::declval<const MemberArguments&>()));
        const auto found = object.find(field);
        // An absent field stays an empty optional rather than a default, so the context can tell a
        // member the host left out from one it answered.
        if (found == object.end())
            return std::optional<T>();
        // The single field is wrapped as a one-element argument list named objCtx.<field>, so the
        // same readers and checks apply as for a member argument.
        const MemberArguments value(source, {"objCtx." + std::string(field)}, nlohmann::json::array({*found}));
        return std::optional<T>(read(value));
    };
    hostjson::HostSettings settings;
    settings.machineKey = answer("machineKey", [](const MemberArguments& a) { return a.Text(0); });
    settings.userKey = answer("userKey", [](const MemberArguments& a) { return a.Text(0); });
    settings.language = answer("language", [](const MemberArguments& a) { return a.Long(0); });
    settings.commonDataProcess = answer("commonDataProcess", [](const MemberArguments& a) { return a.Value(0); });
    settings.commonDataHandle = answer("commonDataHandle", [](const MemberArguments& a) { return a.Value(0); });
    // The context sends the component's calls through hostCalls; for an object created by
    // HostBridge, that writer adds the object's id to each notification.
    return std::make_shared<hostjson::JsonHostContext>(hostCalls, std::move(settings));
}

// Monitor and StatusMonitor: the members both offer, and each one's own.
template <class T>
class MonitorObject : public ComponentObject {
public:
    // Every member lambda captures this; during a call HostBridge holds its own shared_ptr copy,
    // so the object outlives even a call that keeps a modal window open.
    MonitorObject(std::string name, std::shared_ptr<T> component, hostjson::HostCallWriter hostCalls)
        : ComponentObject(std::move(name)), m_component(std::move(component)), m_hostCalls(std::move(hostCalls))
    {
        AddMember("Initialize", {"sMonitorInfVal", "objCtx"}, [this](const MemberArguments& a) {
            // The key is read before the context, so a bad key is reported before any context
            // field is looked at.
            const std::string key = a.Text(0);
            std::shared_ptr<HostContext> context = ReadContext(a, 1, m_hostCalls, Name() + ".Initialize");
            // The raw JSON is kept so that Context can hand back exactly what the host sent;
            // without a context it is reset to null.
            m_contextObject = context ? Json(a.Raw(1)) : Json();
            return Json(m_component->Initialize(key, std::move(context)));
        });
        AddMember("ShowShell", {}, [this](const MemberArguments&) { return Done(&T::ShowShell); });
        AddMember("SaveVisibleFlag", {"b"}, [this](const MemberArguments& a) {
            m_component->SaveVisibleFlag(a.Boolean(0));
            return Json();
        });
        AddMember("FormClosing", {"nLeft", "nTop", "nWidth", "nHeight"}, [this](const MemberArguments& a) {
            m_component->FormClosing(a.Integer(0), a.Integer(1), a.Integer(2), a.Integer(3));
            return Json();
        });
        AddMember("HideDisplay", {"bSaveVisible"}, [this](const MemberArguments& a) {
            m_component->HideDisplay(a.Boolean(0));
            return Json();
        });
        // The context the host handed in, while the component holds it.
        AddMember("Context", {}, [this](const MemberArguments&) {
            // Once the component no longer holds its context, for example after Terminate, this
            // answers null even though the stored JSON remains.
            return m_component->Context() ? m_contextObject : Json();
        });
        AddMember("ProcessEvent", {"iEvent", "vData"}, [this](const MemberArguments& a) {
            m_component->ProcessEvent(a.Integer(0), a.Value(1));
            return Json();
        });
        AddMember("ProcessMessage", {"iEvent", "vData"}, [this](const MemberArguments& a) {
            m_component->ProcessMessage(a.Integer(0), a.Value(1));
            return Json();
        });
        AddMember("Terminate", {}, [this](const MemberArguments&) { return Done(&T::Terminate); });
        // Chosen at compile time: Monitor gains SignalError, and StatusMonitor gains ClearErrors
        // and AbortPart, so calling the other type's member raises the member-not-supported error.
        if constexpr (std::is_same_v<T, Monitor>) {
            AddMember("SignalError", {"nError", "sSource", "sMsg"}, [this](const MemberArguments& a) {
                m_component->SignalError(a.Long(0), a.Text(1), a.Text(2));
                return Json();
            });
        } else {
            AddMember("ClearErrors", {}, [this](const MemberArguments&) { return Done(&T::ClearErrors); });
            AddMember("AbortPart", {}, [this](const MemberArguments&) { return Done(&T::AbortPart); });
        }
    }

protected:
    // Release terminates a monitor only while it still holds something, so after the host has
    // called Terminate itself a release does not terminate it again.
    bool NeedsTerminate() const override { return HoldsResources(*m_component); }
    void Terminate() override { m_component->Terminate(); }

private:
    // A member without arguments or result.
    Json Done(void (T::*member)())
    {
        (m_component.get()->*member)();
        return Json();
    }

    std::shared_ptr<T> m_component;
    hostjson::HostCallWriter m_hostCalls;
    Json m_contextObject;
};

class PropertyPageObject : public ComponentObject {
public:
    // Holds no host context and does not override NeedsTerminate, so releasing it calls no
    // Terminate.
    explicit PropertyPageObject(std::shared_ptr<PropertyPage> component)
        : ComponentObject("PropertyPage"), m_component(std::move(component))
    {
        AddMember("EditProperties", {"sMonitorKey", "sUserKey", "lLanguage"}, [this](const MemberArguments& a) {
            m_component->EditProperties(a.Text(0), a.Text(1), a.Long(2));
            return Json();
        });
    }

private:
    std::shared_ptr<PropertyPage> m_component;
};

class EditPIFObject : public ComponentObject {
public:
    explicit EditPIFObject(std::shared_ptr<EditPIFComponent> component)
        : ComponentObject("EditPIF"), m_component(std::move(component))
    {
        AddMember("EditPIF", {"sDir", "sPIF", "lLanguage"}, [this](const MemberArguments& a) {
            // The component's answer goes back to the host as the call's result; the other
            // wrappers here answer null except Initialize and Context.
            return Json(m_component->EditPIF(a.Text(0), a.Text(1), a.Long(2)));
        });
    }

private:
    std::shared_ptr<EditPIFComponent> m_component;
};

} // namespace

std::shared_ptr<ComponentObject> CreateComponentObject(std::string_view progId, hostjson::HostCallWriter hostCalls)
{
    const ComponentRegistry& registry = ComponentRegistry::Instance();
    // Letter case is ignored here, but the registry is asked under the constant ProgID rather than
    // under the host's spelling.
    if (EqualsIgnoringAsciiCase(progId, kMonitorProgId))
        return std::make_shared<MonitorObject<Monitor>>("Monitor", registry.CreateAs<Monitor>(kMonitorProgId),
                                                        std::move(hostCalls));
    if (EqualsIgnoringAsciiCase(progId, kStatusMonitorProgId))
        return std::make_shared<MonitorObject<StatusMonitor>>(
            "StatusMonitor", registry.CreateAs<StatusMonitor>(kStatusMonitorProgId), std::move(hostCalls));
    if (EqualsIgnoringAsciiCase(progId, kPropertyPageProgId))
        return std::make_shared<PropertyPageObject>(registry.CreateAs<PropertyPage>(kPropertyPageProgId));
    if (EqualsIgnoringAsciiCase(progId, kEditPIFProgId))
        return std::make_shared<EditPIFObject>(registry.CreateAs<EditPIFComponent>(kEditPIFProgId));
    // The library's own helpers (pictures, the inspection data) are not for the host to create.
    throw Error(err::kCannotCreateObject, "zelmon host", "Cannot create object " + std::string(progId));
}

} // namespace zel::bridge
