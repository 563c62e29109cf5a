// The monitor properties entry point a host's configuration screen creates
// as "ZELMonitor.PropertyPage": EditProperties opens the one shared
// properties window for a monitor's key and returns at once.
#pragma once

#include "components/StandardDialogs.h"

#include "platform/ComponentRegistry.h"

#include <cstdint>
#include <memory>
#include <string>

namespace zel {

class frmProperties;

inline constexpr const char* kPropertyPageProgId = "ZELMonitor.PropertyPage";

class PropertyPage : public Component {
public:
    // The colour dialog the window opens; Qt's own unless one is handed in.
    explicit PropertyPage(std::shared_ptr<StandardDialogs> dialogs = nullptr);

    // Selects the language, shows the shared window (bringing it forward
    // when it is open already) and loads the settings of sMonitorKey into
    // it, discarding unsaved choices. sUserKey is not used. Every failure is
    // swallowed: nothing reaches the host.
    void EditProperties(const std::string& sMonitorKey, const std::string& sUserKey, int32_t lLanguage);

    // The shared window while it is open; null otherwise.
    static frmProperties* OpenWindow();

private:
    std::shared_ptr<StandardDialogs> m_dialogs;
};

// Registers "ZELMonitor.PropertyPage" with the component registry.
void RegisterPropertyPage();

} // namespace zel
