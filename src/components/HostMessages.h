// What the two monitor components share of the host's protocol: the
// inspection data reached through the host context, reading an element of
// event data, and the show/hide messages. The codes themselves are named in
// hostapi/HostCodes.h.
#pragma once

#include "document/InspectionData.h"
#include "hostapi/HostCodes.h"
#include "hostapi/HostContext.h"
#include "platform/ComponentRegistry.h"
#include "platform/Error.h"
#include "platform/Variant.h"

#include <cstdint>
#include <memory>
#include <vector>

namespace zel::host {

// A new inspection data component, handed the host's data process and
// handle. `initialized` tells whether it took them; the component is
// returned either way, for the caller to release as usual.
inline std::shared_ptr<InspectionData> ConnectInspectionData(HostContext& context, bool& initialized)
{
    auto data = ComponentRegistry::Instance().CreateAs<InspectionData>(kInspectionDataProgId);
    // One after the other: the host sees its members asked in this order.
    const Variant commonDataProcess = context.CommonDataProcess();
    const Variant commonDataHandle = context.CommonDataHandle();
    initialized = data->Initialize(commonDataProcess, commonDataHandle);
    return data;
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
