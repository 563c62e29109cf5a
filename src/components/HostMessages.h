// What the monitor components share of the host's protocol: the inspection
// data reached through the host context, the codes of the program event
// (event 2, element 0) and of the display states posted with event 8,
// reading an element of event data, and the show/hide messages.
#pragma once

#include "document/InspectionData.h"
#include "hostapi/HostContext.h"
#include "platform/ComponentRegistry.h"
#include "platform/Error.h"
#include "platform/Variant.h"

#include <cstdint>
#include <memory>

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

inline constexpr int16_t kProgramEvent = 2;

// Element 0 of the program event.
inline constexpr int16_t kProgramStart = 0;
inline constexpr int16_t kProgramEnd = 1;
inline constexpr int16_t kProgramAbort = 2;

// Element 0 of event 8.
inline constexpr int16_t kDisplayShown = 2;
inline constexpr int16_t kDisplayHidden = 3;
inline constexpr int16_t kDisplayShowShell = 4;

// Element i of the event data; error 9 from `source` when the data has none there.
inline const Variant& EventElement(const Variant& vData, size_t i, const char* source)
{
    const std::vector<Variant>& elements = vData.AsArray();
    if (i >= elements.size())
        throw PositionOutOfRange(source, "event data element", static_cast<int64_t>(i),
                                 static_cast<int64_t>(elements.size()));
    return elements[i];
}

// Messages 1 show, 2 hide (storing Visible "0") and 3 toggle; any other
// message does nothing. Failures reach the caller.
template <class Show, class Hide>
void HandleShowHideMessage(int16_t iEvent, bool shown, Show&& show, Hide&& hide)
{
    if (iEvent == 1 || (iEvent == 3 && !shown))
        show();
    else if (iEvent == 2 || iEvent == 3)
        hide(true);
}

} // namespace zel::host
