// ZELMonitor for a host that runs the components in its own process: the one
// include such a host needs.
//
//   1. Create the QApplication; its thread is the components' thread and runs
//      the event loop between the host's calls. Then zel::RunProcessStartup():
//      the start-up language and the operator's help file.
//   2. zel::RegisterComponentLibrary() registers the components by ProgID. It
//      installs the message boxes the operator sees (or, without a screen, a
//      zel::LogMessageBox on standard error) unless the host installed a
//      zel::MessageBoxService of its own before.
//   3. Register the host's inspection data component, a zel::InspectionData
//      that answers the report of the feature measured last, as
//      zel::kInspectionDataProgId ("Vexlo.Vexlo"); optionally a
//      zel::HostApplication as zel::kHostApplicationProgId
//      ("Corvath.Application") to hear that a monitor's properties changed.
//   4. Implement zel::HostContext: the answers (machine, user key, language)
//      and the calls the components make on the host (events posted to it).
//   5. Create a zel::Monitor (or zel::StatusMonitor) through
//      zel::ComponentRegistry, Initialize it with its settings key and the
//      context, send it ProcessEvent and ProcessMessage, and Terminate it.
//
// examples/hosts/cpp is such a host. Errors are zel::Error (number, source,
// description); the components' entry points catch them as their rules say.
#pragma once

#include "components/ComponentLibrary.h"  // RegisterComponentLibrary
#include "components/EditPIF.h"           // "ZELMonitor.EditPIF": EditPIFComponent
#include "components/Monitor.h"           // "ZELMonitor.Monitor"
#include "components/PropertyPage.h"      // "ZELMonitor.PropertyPage"
#include "components/StatusMonitor.h"     // "ZELMonitor.StatusMonitor"
#include "document/InspectionData.h"      // the host's "Vexlo.Vexlo"
#include "hostapi/HostApplication.h"      // the host's "Corvath.Application"
#include "hostapi/HostCodes.h"            // the codes of the events and messages
#include "hostapi/HostContext.h"          // the host's context object
#include "platform/ComponentRegistry.h"   // creation by ProgID
#include "platform/Error.h"               // zel::Error
#include "platform/LogMessageBox.h"       // message boxes written to a log, for a host nobody watches
#include "platform/MessageBox.h"          // a message-box service of the host's own
#include "platform/ProcessStartup.h"      // RunProcessStartup
#include "platform/Variant.h"             // typed values, event data
