// The slide-show setup entry point a host's configuration screen creates as
// "ZELMonitor.EditPIF": EditPIF opens the setup window for one part
// program's settings file and returns once the operator has closed it.
#pragma once

#include "components/StandardDialogs.h"

#include "platform/ComponentRegistry.h"

#include <cstdint>
#include <memory>
#include <string>

namespace zel {

inline constexpr const char* kEditPIFProgId = "ZELMonitor.EditPIF";

// The component is called EditPIF, like its method; C++ cannot give a class
// a member of its own name, so the class carries a suffix.
class EditPIFComponent : public Component {
public:
    // The open-file dialog the window opens; Qt's own unless one is handed in.
    explicit EditPIFComponent(std::shared_ptr<StandardDialogs> dialogs = nullptr);

    // Selects the language and shows a new setup window for sPIF modally
    // (sDir is kept, not used). True after OK, false after Cancel. A failure
    // is shown in the error box and gives false; nothing reaches the host.
    bool EditPIF(const std::string& sDir, const std::string& sPIF, int32_t lLanguage);

private:
    std::shared_ptr<StandardDialogs> m_dialogs;
};

// Registers "ZELMonitor.EditPIF" with the component registry.
void RegisterEditPIF();

} // namespace zel
