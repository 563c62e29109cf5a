// The component library as a host loads it: one call registers every ProgID
// the library provides, so that a host can create the components by name.
#pragma once

namespace zel {

// Registers "ZELMonitor.Monitor", "ZELMonitor.StatusMonitor",
// "ZELMonitor.PropertyPage" and "ZELMonitor.EditPIF", and the picture and
// screen capture components the monitor creates itself. The host registers
// its own inspection data component ("Vexlo.Vexlo") and, to hear about
// changed monitor properties, its application ("Corvath.Application").
// Message boxes appear as windows unless the host installed its own
// message-box service first. Calling it again changes nothing.
void RegisterComponentLibrary();

} // namespace zel
