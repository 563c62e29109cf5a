// The components a host creates through the bridge, by ProgID, each with the
// members of its interface: "ZELMonitor.Monitor", "ZELMonitor.StatusMonitor",
// "ZELMonitor.PropertyPage" and "ZELMonitor.EditPIF".
#pragma once

#include "bridge/ComponentObject.h"
#include "hostjson/JsonLineWriter.h"

#include <memory>
#include <string_view>

namespace zel::bridge {

// Creates the component (through the component registry) and its object.
// `hostCalls` is told every call the component makes on the context the
// host hands it in Initialize. Raises error 429 for any other ProgID, letter
// case aside.
std::shared_ptr<ComponentObject> CreateComponentObject(std::string_view progId, hostjson::HostCallWriter hostCalls);

} // namespace zel::bridge
