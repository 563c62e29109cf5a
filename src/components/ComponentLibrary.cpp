/*
 * Registers every component of the library with the component registry through one entry point,
 * calling each component's own registration function in turn.
 */
#include "components/ComponentLibrary.h"

#include "components/EditPIF.h"
#include "components/Monitor.h"
#include "components/PropertyPage.h"
#include "components/StatusMonitor.h"
#include "controls/ScreenCapture.h"
#include "graphics/GraphicsComponents.h"

namespace zel {

void RegisterComponentLibrary()
{
    RegisterGraphicsComponents();
    RegisterScreenCapture();
    RegisterMonitorComponents();
    RegisterStatusMonitor();
    RegisterPropertyPage();
    RegisterEditPIF();
}

} // namespace zel
