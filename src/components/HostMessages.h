// What the two monitor components share of the host's protocol: the opening
// of their Initialize, reading an element of event data, and the show/hide
// messages. The codes themselves are named in hostapi/HostCodes.h.
#pragma once

#include "document/InspectionData.h"
#include "hostapi/HostCodes.h"
#include "hostapi/HostContext.h"
#include "platform/ComponentRegistry.h"
#include "platform/Error.h"
#include "platform/ErrorNumbers.h"
#include "platform/Variant.h"
#include "platform/modStringRes.h"

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace zel::host {

// The opening both components' Initialize share: asks the host, in this
// order, for its machine key and the inspection data handles, hands the
// handles to a new inspection data component and, when it takes them, selects
// the host's language for the resource strings. Returns whether the data
// component took them; it is kept in `data` either way, for the caller to
// release as usual. Each of `machineKey` and `data` is set as soon as it is
// known. Error 91 from `source` without a context; a failing host call
// reaches the caller.
inline bool OpenOnHost(HostContext* context, const char* source, std::string& machineKey,
                       std::shared_ptr<InspectionData>& data)
{
    if (!context)
        throw Error(err::kObjectNotSet, source, "No host context");
    machineKey = context->MachineKey();
    auto connected = ComponentRegistry::Instance().CreateAs<InspectionData>(kInspectionDataProgId);
    // One after the other: the host sees its members asked in this order.
    const Variant commonDataProcess = context->CommonDataProcess();
    const Variant commonDataHandle = context->CommonDataHandle();
    const bool initialized = connected->Initialize(commonDataProcess, commonDataHandle);
    data = std::move(connected);
    if (!initialized)
        return false;
    ResetResources();
    SetResourceLanguage(context->Language());
    return true;
}

// Element i of the event data; error 9 from `source` when the data has none there.
inline const Variant& EventElement(const Variant& vData, size_t i, const char* source)
{
    const std::vector<Variant>& elements = vData.AsArray();
    if (i >= elements.size())
        throw PositionOutOfRange(source, "event data element", static_cast<int64_t>(i),
                                 static_cast<int64_t>(elements.size()));
    return elements[i];
}

// MonitorMessage Show, Hide (storing Visible "0") and Toggle; any other
// message does nothing. Failures reach the caller.
template <class Show, class Hide>
void HandleShowHideMessage(int16_t iEvent, bool shown, Show&& show, Hide&& hide)
{
    const auto message = static_cast<MonitorMessage>(iEvent);
    if (message == MonitorMessage::Show || (message == MonitorMessage::Toggle && !shown))
        show();
    else if (message == MonitorMessage::Hide || message == MonitorMessage::Toggle)
        hide(true);
}

} // namespace zel::host
