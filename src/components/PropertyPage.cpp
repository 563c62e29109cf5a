#include "components/PropertyPage.h"

#include "components/frmProperties.h"

#include "platform/Guards.h"
#include "platform/modStringRes.h"

#include <QGuiApplication>
#include <QPointer>

namespace zel {

namespace {

// The one properties window of the process, shared by every PropertyPage.
QPointer<frmProperties>& SharedWindow()
{
    static QPointer<frmProperties> window;
    return window;
}

} // namespace

PropertyPage::PropertyPage(std::shared_ptr<StandardDialogs> dialogs)
    : m_dialogs(dialogs ? std::move(dialogs) : std::make_shared<QtStandardDialogs>())
{
}

frmProperties* PropertyPage::OpenWindow()
{
    frmProperties* window = SharedWindow();
    return window && !window->Unloaded() ? window : nullptr;
}

void PropertyPage::EditProperties(const std::string& sMonitorKey, const std::string&, int32_t lLanguage)
{
    IgnoringFailure([&] {
        SetResourceLanguage(lLanguage);
        frmProperties* window = OpenWindow();
        if (!window) {
            window = new frmProperties(m_dialogs);  // deletes itself when it unloads
            SharedWindow() = window;
        }
        window->SetDialogs(m_dialogs);
        window->show();
        if (QGuiApplication::platformName() != QLatin1String("offscreen")) {
            window->raise();
            window->activateWindow();
        }
        window->SetMonitor(sMonitorKey);
    });
}

void RegisterPropertyPage()
{
    ComponentRegistry::Instance().Register(kPropertyPageProgId, [] { return std::make_shared<PropertyPage>(); });
}

} // namespace zel
