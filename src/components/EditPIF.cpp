/*
 * Implements the EditPIF component. The constructor settles the dialog service once. Each EditPIF
 * call then sets the resource language, shows a fresh setup window built with that service and
 * returns the window's result.
 */
#include "components/EditPIF.h"

#include "components/frmAddOn.h"

#include "controls/WindowPtr.h"
#include "platform/Guards.h"
#include "platform/modStringRes.h"

namespace zel {

EditPIFComponent::EditPIFComponent(std::shared_ptr<StandardDialogs> dialogs)
    : m_dialogs(dialogs ? std::move(dialogs) : std::make_shared<QtStandardDialogs>())
{
}

bool EditPIFComponent::EditPIF(const std::string& sDir, const std::string& sPIF, int32_t lLanguage)
{
    bool result = false;
    // ShowingFailure runs the body and reports any failure itself, so result keeps its initial
    // false when anything throws before Display returns.
    ShowingFailure("EditPIF.EditPIF", [&] {
        SetResourceLanguage(lLanguage);
        const WindowPtr<frmAddOn> window = MakeWindow<frmAddOn>(m_dialogs);
        result = window->Display(sDir, sPIF);
    });
    return result;
}

void RegisterEditPIF()
{
    ComponentRegistry::Instance().Register(kEditPIFProgId, [] { return std::make_shared<EditPIFComponent>(); });
}

} // namespace zel
